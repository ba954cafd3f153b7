/*
 * libFuzzer entry that passes each input buffer to RunZipInput, returning 0 afterwards.
 */
#include "../tests/common/FuzzZipInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    zarnic::fuzzing::RunZipInput(Data, Size);
    return 0;
}
