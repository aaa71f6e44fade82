/*
 * Passes characters straight to StandardOutput: no put area is set, so a single character comes
 * through overflow, which hands it to xsputn as a run of one.
 */
#include "platform/io/standard_streams.h"

#include <utility>

namespace platform {

StandardOutputBuffer::StandardOutputBuffer(std::string name) : name_(std::move(name)) {}

StandardOutputBuffer::int_type StandardOutputBuffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    xsputn(&byte, 1);
    return c;
}

std::streamsize StandardOutputBuffer::xsputn(const char_type *text, std::streamsize count)
{
    // If the constructor throws, output_ stays empty and the next write tries again.
    if (!output_)
        output_.emplace(name_);
    output_->Write(std::span(reinterpret_cast<const std::uint8_t *>(text), static_cast<std::size_t>(count)));
    return count;
}

} // namespace platform
