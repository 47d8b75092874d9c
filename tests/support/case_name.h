// A readable name for a parameterised test, made from its case's description (`what`).
#pragma once

#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace testsupport {

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  std::string name;
  for (const char* p = param.param.what; *p != '\0'; ++p) {
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  }
  return name;
}

}  // namespace testsupport
