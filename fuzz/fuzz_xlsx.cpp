/*
 * libFuzzer entry that passes each input to RunSheetInput with false, returning 0.
 */
#include "../tests/common/FuzzSheetInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    zarnic::fuzzing::RunSheetInput(Data, Size, false);
    return 0;
}
