// The scan for the id inside one stretch of bytes. Code and data hold the id's first byte
// every few hundred bytes, but seldom its first two side by side: 64 positions at a time are
// tested for both, and only where they stand is the rest compared. The 64 are one register
// with AVX-512, two with AVX2 (nearly every x86 processor of the last ten years), four
// 16-byte lanes elsewhere, so that the scan nearly keeps pace with reading from the page
// cache; the processor is asked once which it has.
#include <cstring>

#include "patch/patch_file.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZCFG_X86 1
// The GNU C library has asked the processor what it has before main, and tells it; its
// header is C that g++ takes and clang++ does not (_Bool).
#if __has_include(<sys/platform/x86.h>) && !defined(__clang__)
#include <sys/platform/x86.h>
#define ZCFG_LIBC_KNOWS_CPU 1
#endif
#endif

namespace patch {
namespace {

// Sixteen bytes side by side, as the compiler's vector extension gives them on every target.
typedef uint8_t Lanes __attribute__((vector_size(16)));

Lanes Load(const uint8_t* at) {
  Lanes lanes;
  std::memcpy(&lanes, at, sizeof lanes);
  return lanes;
}

template <typename Mask>
bool Any(Mask mask) {
  uint64_t halves[2];
  std::memcpy(halves, &mask, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

// Whether the id stands whole at this position.
bool IdAt(const uint8_t* at, const uint8_t* id, uint16_t idLength) {
  return at[0] == id[0] &&
         (idLength == 1 || (at[1] == id[1] && std::memcmp(at + 2, id + 2, idLength - 2u) == 0));
}

// The first block of 64 positions from at on that holds the pair, or the first position
// whose block would reach past last + 1 (the block reads one byte beyond its 64 positions).
// Every such block lies before last.
using PairScan = const uint8_t* (*)(const uint8_t* at, const uint8_t* last, uint8_t first,
                                    uint8_t second);

const uint8_t* ScanLanes(const uint8_t* at, const uint8_t* last, uint8_t first, uint8_t second) {
  for (; at + 64 <= last; at += 64) {
    const auto pairs = ((Load(at) == first) & (Load(at + 1) == second)) |
                       ((Load(at + 16) == first) & (Load(at + 17) == second)) |
                       ((Load(at + 32) == first) & (Load(at + 33) == second)) |
                       ((Load(at + 48) == first) & (Load(at + 49) == second));
    if (Any(pairs)) return at;
  }
  return at;
}

#if ZCFG_X86
__attribute__((target("avx2"))) const uint8_t* ScanAvx2(const uint8_t* at, const uint8_t* last,
                                                        uint8_t first, uint8_t second) {
  const __m256i firsts = _mm256_set1_epi8(static_cast<char>(first));
  const __m256i seconds = _mm256_set1_epi8(static_cast<char>(second));
#define ZCFG_LOAD(p) _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))
  for (; at + 64 <= last; at += 64) {
    const __m256i low = _mm256_and_si256(_mm256_cmpeq_epi8(ZCFG_LOAD(at), firsts),
                                         _mm256_cmpeq_epi8(ZCFG_LOAD(at + 1), seconds));
    const __m256i high = _mm256_and_si256(_mm256_cmpeq_epi8(ZCFG_LOAD(at + 32), firsts),
                                          _mm256_cmpeq_epi8(ZCFG_LOAD(at + 33), seconds));
    const __m256i pairs = _mm256_or_si256(low, high);
    if (!_mm256_testz_si256(pairs, pairs)) return at;
  }
#undef ZCFG_LOAD
  return at;
}
#endif

__attribute__((target("avx512bw"))) const uint8_t* ScanAvx512(const uint8_t* at,
                                                              const uint8_t* last, uint8_t first,
                                                              uint8_t second) {
  const __m512i firsts = _mm512_set1_epi8(static_cast<char>(first));
  const __m512i seconds = _mm512_set1_epi8(static_cast<char>(second));
  for (; at + 128 <= last; at += 128) {
    const __mmask64 low = _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(at), firsts) &
                          _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(at + 1), seconds);
    const __mmask64 high = _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(at + 64), firsts) &
                           _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(at + 65), seconds);
    if ((low | high) != 0) return low != 0 ? at : at + 64;
  }
  if (at + 64 <= last && (_mm512_cmpeq_epi8_mask(_mm512_loadu_si512(at), firsts) &
                          _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(at + 1), seconds)) == 0) {
    at += 64;
  }
  return at;
}

#if ZCFG_X86
// Whether the processor has the instructions and the system keeps their registers. The C
// library's answer costs nothing; the compiler's own check asks the processor anew in a
// constructor before main, CPUID after CPUID, and in a virtual machine each one traps to the
// hypervisor: some 70 microseconds of every run there, of a --set that takes under 2 ms.
#if ZCFG_LIBC_KNOWS_CPU
#define ZCFG_PROCESSOR_HAS(libcName, compilerName) CPU_FEATURE_ACTIVE(libcName)
#else
#define ZCFG_PROCESSOR_HAS(libcName, compilerName) __builtin_cpu_supports(compilerName)
#endif
#endif

PairScan ScanOf(IdScan scan) {
  switch (scan) {
#if ZCFG_X86
    case IdScan::Avx512: return ZCFG_PROCESSOR_HAS(AVX512BW, "avx512bw") ? ScanAvx512 : nullptr;
    case IdScan::Avx2: return ZCFG_PROCESSOR_HAS(AVX2, "avx2") ? ScanAvx2 : nullptr;
#else
    case IdScan::Avx512:
    case IdScan::Avx2: return nullptr;
#endif
    case IdScan::Portable: break;
  }
  return ScanLanes;
}

// The widest scan this processor has.
PairScan ChosenScan() {
  for (const IdScan scan : {IdScan::Avx512, IdScan::Avx2}) {
    if (const PairScan chosen = ScanOf(scan)) return chosen;
  }
  return ScanLanes;
}

int32_t FindIdBy(PairScan scan, const uint8_t* data, int32_t n, const uint8_t* id,
                 uint16_t idLength) {
  if (idLength == 0 || n < idLength) return -1;
  const uint8_t* const last = data + (n - idLength);  // the last start that fits whole
  const uint8_t* at = data;
  if (idLength >= 2) {
    for (;;) {
      at = scan(at, last, id[0], id[1]);
      if (at + 64 > last) break;
      for (const uint8_t* p = at; p < at + 64; ++p) {
        if (IdAt(p, id, idLength)) return static_cast<int32_t>(p - data);
      }
      at += 64;
    }
  }
  // The rest: scan for the first byte, compare the others only at the hits.
  while (at <= last) {
    const void* hit = std::memchr(at, id[0], static_cast<size_t>(last - at) + 1);
    if (hit == nullptr) return -1;
    at = static_cast<const uint8_t*>(hit);
    if (IdAt(at, id, idLength)) return static_cast<int32_t>(at - data);
    ++at;
  }
  return -1;
}

}  // namespace

int32_t FindId(const uint8_t* data, int32_t n, const uint8_t* id, uint16_t idLength) {
  static const PairScan scan = ChosenScan();
  return FindIdBy(scan, data, n, id, idLength);
}

bool IdScanAvailable(IdScan scan) { return ScanOf(scan) != nullptr; }

int32_t FindIdWith(IdScan scan, const uint8_t* data, int32_t n, const uint8_t* id,
                   uint16_t idLength) {
  const PairScan chosen = ScanOf(scan);
  return chosen ? FindIdBy(chosen, data, n, id, idLength) : -1;
}

}  // namespace patch
