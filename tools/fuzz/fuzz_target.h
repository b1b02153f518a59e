#pragma once
// One hostile input for the readers: its first byte picks the reader, the rest is what it reads.
// Every failure must be an exception of ours; a crash, a sanitizer report or a hang is a finding.

#include <cstddef>
#include <cstdint>

namespace lumetra::fuzz {

enum class Reader : uint8_t {
    project = 0,     // a whole project file
    layerStack = 1,  // stack.xml of a project whose only picture is a small PNG
    description = 2, // a document description (JSON), its pictures standing in as one small image
    picture = 3,     // a picture file through the decoder every open goes through
    history = 4,     // the undo history of a project whose only layer is a small PNG: its steps
                     // entry, then after a zero byte its tiles entry
};
constexpr int kReaders = 5;

// Reads the input as its first byte says; the document read is measured and drawn small.
void readOne(const uint8_t *data, size_t size);

} // namespace lumetra::fuzz
