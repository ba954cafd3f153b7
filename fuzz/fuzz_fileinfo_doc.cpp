/*
 * libFuzzer entry point: passes each input unchanged to RunFileInfoInput and returns 0.
 */
#include "../tests/common/FuzzFileInfoInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    zarnic::fuzzing::RunFileInfoInput(Data, Size);
    return 0;
}
