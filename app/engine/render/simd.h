#pragma once
// Hot pixel loops are compiled for AVX-512, AVX2 and the baseline, and the loader picks the
// one the processor runs. Elsewhere the attribute is empty and the baseline build is used.

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define LUMETRA_HOT_LOOP __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define LUMETRA_HOT_LOOP
#endif

#if defined(__GNUC__)
#define LUMETRA_INLINE inline __attribute__((always_inline))
#else
#define LUMETRA_INLINE inline
#endif

// Asks for the cache line at p ahead of its use (for reading, or for writing with ForWrite), where
// a loop walks down a column and no hardware prefetcher follows it across pages.
#if defined(__GNUC__)
#define LUMETRA_PREFETCH(p) __builtin_prefetch((p), 0)
#define LUMETRA_PREFETCH_FOR_WRITE(p) __builtin_prefetch((p), 1)
#else
#define LUMETRA_PREFETCH(p) ((void)(p))
#define LUMETRA_PREFETCH_FOR_WRITE(p) ((void)(p))
#endif
