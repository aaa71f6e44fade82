#include "platform/io/fault_injection.h"

#include <utility>

namespace platform::fault_injection {
namespace {

Hook &CurrentHook()
{
    static Hook hook;
    return hook;
}

} // namespace

void SetHook(Hook hook)
{
    CurrentHook() = std::move(hook);
}

int Failure(std::string_view call)
{
    const Hook &hook = CurrentHook();
    return hook ? hook(call) : 0;
}

} // namespace platform::fault_injection
