/*
 * libFuzzer entry that passes each input buffer to RunIniInput, returning 0 afterwards.
 */
#include "../tests/common/FuzzIniInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    zarnic::fuzzing::RunIniInput(Data, Size);
    return 0;
}
