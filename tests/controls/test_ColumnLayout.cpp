/*
 * Checks ColumnLayout. It gives a widget that has no layout a new vertical one with no margins or
 * spacing, and returns an existing layout untouched on later calls.
 */
#include "controls/ColumnLayout.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

using namespace zarnic;

TEST(ColumnLayout, MadeOnceWithoutMarginsAndReusedAfter)
{
    QWidget parent;
    QVBoxLayout *column = ColumnLayout(&parent);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(parent.layout(), column);
    EXPECT_EQ(column->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(column->spacing(), 0);
    column->addWidget(new QLabel("row"));
    // A second call returns the same layout, rows and all.
    EXPECT_EQ(ColumnLayout(&parent), column);
    EXPECT_EQ(column->count(), 1);
}

TEST(ColumnLayout, KeepsALayoutTheParentAlreadyHas)
{
    QWidget parent;
    auto *own = new QVBoxLayout(&parent);
    own->setContentsMargins(4, 4, 4, 4);
    EXPECT_EQ(ColumnLayout(&parent), own);
    EXPECT_EQ(own->contentsMargins(), QMargins(4, 4, 4, 4));
}
