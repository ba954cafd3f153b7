/*
 * libFuzzer entry point: passes each input unchanged to RunKeptInput and returns 0.
 */
#include "../tests/common/FuzzKeptInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    zarnic::fuzzing::RunKeptInput(Data, Size);
    return 0;
}
