#include "hash/HashByAlgorithmId.h"

#include <gtest/gtest.h>
