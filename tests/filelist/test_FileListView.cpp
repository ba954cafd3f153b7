#include "filelist/FileListView.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

TEST(FileListView, StartsEmpty)
{
    TFileListView list;
    EXPECT_EQ(list.model(), nullptr);
}

} // namespace
} // namespace zarnic
