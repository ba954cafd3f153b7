/*
 * libFuzzer entry point: passes each input unchanged to RunDomInput and returns 0.
 */
#include "../tests/common/FuzzDomInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    zarnic::fuzzing::RunDomInput(Data, Size);
    return 0;
}
