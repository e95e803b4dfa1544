// The libFuzzer entry of one fuzz target; ZX_FUZZ_CHECK names its property
// check (tests/fuzz/properties.h). A broken property aborts, which libFuzzer
// reports like a crash and keeps the input.
#include "tests/fuzz/properties.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string fault = ZX_FUZZ_CHECK(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "property broken: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
