// The product version as the UTF-16 "ProductVersion" record of a Windows version block, so the
// update check reads it the same way on systems whose programs carry no version resource.

#if !defined(_WIN32)

#ifndef LUMETRA_PRODUCT_VERSION
#define LUMETRA_PRODUCT_VERSION "1.0.2+2"
#endif

// Kept even though nothing refers to it: the update check finds it by scanning this file.
[[gnu::used]] alignas(4) extern const char16_t lumetraProductVersionRecord[] =
    u"ProductVersion\0\0" u"" LUMETRA_PRODUCT_VERSION;

#endif
