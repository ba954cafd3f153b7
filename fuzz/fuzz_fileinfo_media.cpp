/*
 * libFuzzer entry that passes each input buffer to RunFileInfoMediaInput, returning 0.
 */
#include "../tests/common/FuzzFileInfoMediaInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    zarnic::fuzzing::RunFileInfoMediaInput(Data, Size);
    return 0;
}
