/*
 * libFuzzer entry that passes each input buffer to RunInstanceFrameInput, returning 0.
 */
#include "../tests/common/FuzzInstanceFrameInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    zarnic::fuzzing::RunInstanceFrameInput(Data, Size);
    return 0;
}
