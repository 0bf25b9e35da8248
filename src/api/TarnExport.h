#pragma once

// Symbols are hidden unless marked. TARN_EXPORT marks a class or function
// that the host may use; TARN_API additionally gives a flat function C linkage.
#define TARN_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
#define TARN_API extern "C" TARN_EXPORT
#else
#define TARN_API TARN_EXPORT
#endif
