/*
 * libFuzzer entry that passes each input buffer to RunFileInfoImageInput, returning 0.
 */
#include "../tests/common/FuzzFileInfoImageInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    zarnic::fuzzing::RunFileInfoImageInput(Data, Size);
    return 0;
}
