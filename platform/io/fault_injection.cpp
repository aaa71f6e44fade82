/*
 * Keeps one process-wide hook in a function-local static, built on first use; both setters
 * overwrite it, and Failure asks it.
 */
#include "platform/io/fault_injection.h"

#include <utility>

namespace platform::fault_injection {
namespace {

PathHook &CurrentHook()
{
    static PathHook hook;
    return hook;
}

} // namespace

void SetHook(Hook hook)
{
    // Wrapping an empty hook would make a non-empty PathHook that throws std::bad_function_call
    // when asked, so emptiness is passed on as such.
    if (!hook)
        CurrentHook() = nullptr;
    else
        CurrentHook() = [hook = std::move(hook)](std::string_view call, std::string_view) { return hook(call); };
}

void SetPathHook(PathHook hook)
{
    CurrentHook() = std::move(hook);
}

int Failure(std::string_view call, std::string_view path)
{
    const PathHook &hook = CurrentHook();
    return hook ? hook(call, path) : 0;
}

} // namespace platform::fault_injection
