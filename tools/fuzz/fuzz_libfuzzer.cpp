// libFuzzer's entry, where the compiler has it: libFuzzer brings its own main and mutations.

#include "fuzz/fuzz_target.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // fonts for the text layout
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lumetra::fuzz::readOne(data, size);
    return 0;
}
