// The editor server's message framing: each message is a header of
// "Name: value" lines ended by an empty line, of which Content-Length gives
// the length of the body that follows. Bytes arrive in reads of any size; a
// read may hold part of a message or several.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Longest header accepted, and largest body; beyond them a header is bad.
inline constexpr std::size_t max_header_length = 8 * 1024;
inline constexpr std::size_t max_body_length = 256 * 1024 * 1024;

// Bytes received and not yet taken as messages.
struct FrameReader {
    std::string pending;
    std::size_t start = 0; // where the next message starts in `pending`
};

enum class FrameKind {
    message,    // a whole message: `body` holds it
    need_more,  // no whole message yet
    bad_header, // a header that cannot be read: `problem` says why
};

struct Frame {
    FrameKind kind = FrameKind::need_more;
    std::string body;
    std::string problem;
};

// Adds bytes as they were read.
void feed_frames(FrameReader& reader, std::string_view bytes);

// Takes the next message off the bytes received. After a bad header the
// bytes up to the next "Content-Length" header are dropped, so that the
// messages after it are read again.
Frame next_frame(FrameReader& reader);

// A message as it is sent: its header and its body.
std::string framed(std::string_view body);
