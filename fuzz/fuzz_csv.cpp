/*
 * libFuzzer entry point: passes each input unchanged to RunCsvInput and returns 0.
 */
#include "../tests/common/FuzzCsvInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    zarnic::fuzzing::RunCsvInput(Data, Size);
    return 0;
}
