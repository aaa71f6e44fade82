#pragma once

// Standard input and output as streams of bytes, passed on untranslated on
// every system: no line ends are changed on Windows either. A failure throws
// InOutError carrying the name given, in place of a path.

#include "platform/io/in_out_error.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <streambuf>
#include <string>

namespace platform {

class StandardInput {
public:
    explicit StandardInput(std::string name);

    // Reads up to into.size() bytes in order; returns 0 only at the end of
    // the input. Throws InOutError when the read fails.
    std::size_t Read(std::span<std::uint8_t> into);

private:
    std::string name_;
};

// Standard output for a file written to it whole, as a SaveFile is written.
// Nothing can be taken back there: a failed run must fail before it writes.
class StandardOutput {
public:
    // Throws InOutError when standard output is closed, or open for reading
    // only, as OpenClosedStandardStreams leaves one that was closed.
    explicit StandardOutput(std::string name);

    // Writes all of bytes after those written before. Throws InOutError.
    void Write(std::span<const std::uint8_t> bytes);

    // Holds nothing back; there so that it is used as a SaveFile is.
    void Commit() {}

private:
    std::string name_;
};

#ifndef _WIN32
// Opens each of standard input, output and error that is closed on the null
// device, so that no file the program opens later is given its descriptor
// and written as that stream; for reading only for output and error, and
// for writing only for input, so that the stream still fails when used.
// For the start of a program, before it opens anything; throws nothing.
void OpenClosedStandardStreams();
#endif

// Standard output for the text a command prints, as a stream buffer: what a
// std::ostream writes goes out at once, written as StandardOutput writes,
// and a failure throws the InOutError, naming the name given. A stream with
// badbit among its exceptions passes that error on as it is.
class StandardOutputBuffer : public std::streambuf {
public:
    explicit StandardOutputBuffer(std::string name);

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char_type *text, std::streamsize count) override;

private:
    std::string name_;
    // Made at the first write, so that a run with its standard output closed
    // fails there only when it prints.
    std::optional<StandardOutput> output_;
};

// Whether standard output is a terminal (a console on Windows).
bool StandardOutputIsTerminal();

// Has a terminal on standard output show the escapes of 24-bit colour as
// colours, where it must be told to (Windows' console); elsewhere nothing.
void EnableColourEscapes();

} // namespace platform
