#include "platform/win32/question_box.h"

#include "platform/win32/unicode.h"

#include <commctrl.h>

#include <stdexcept>

namespace platform {

std::size_t AskQuestion(HWND owner, const std::string &title, const std::string &question,
                        const std::vector<std::string> &answers)
{
    // A message box has only the system's answers (Yes, No), which say less
    // than the question's own; a task dialog takes answers of ours.
    std::vector<std::wstring> texts;
    for (const std::string &answer : answers)
        texts.push_back(ToUtf16(answer).value_or(L""));
    // Answer i is button FirstAnswer + i, apart from the system's own
    // identifiers; Esc and the close box give IDCANCEL, which the last is.
    constexpr int FirstAnswer = 100;
    std::vector<TASKDIALOG_BUTTON> buttons;
    for (std::size_t i = 0; i < texts.size(); ++i)
        buttons.push_back({FirstAnswer + static_cast<int>(i), texts[i].c_str()});
    if (!buttons.empty())
        buttons.back().nButtonID = IDCANCEL;
    const std::wstring caption = ToUtf16(title).value_or(L"");
    const std::wstring text = ToUtf16(question).value_or(L"");

    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = caption.c_str();
    config.pszMainIcon = TD_WARNING_ICON;
    config.pszContent = text.c_str();
    config.cButtons = static_cast<UINT>(buttons.size());
    config.pButtons = buttons.data();
    config.nDefaultButton = buttons.empty() ? 0 : buttons.front().nButtonID;
    int pressed = 0;
    if (FAILED(::TaskDialogIndirect(&config, &pressed, nullptr, nullptr)))
        throw std::runtime_error("The question cannot be shown.");
    const auto answer = static_cast<std::size_t>(pressed - FirstAnswer);
    return pressed >= FirstAnswer && answer < answers.size() ? answer : answers.size() - 1;
}

} // namespace platform
