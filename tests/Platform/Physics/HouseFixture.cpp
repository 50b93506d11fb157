/*
 * Reads the whole house fixture file into text and parses it afresh on every call.
 */
#include "Platform/Physics/HouseFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace mgtest {

mg::Json HouseScene() {
    std::ifstream in(MAULGRIM_TEST_FIXTURES "/house.json");
    std::stringstream text;
    text << in.rdbuf();
    return mg::Json::parse(text.str());
}

}  // namespace mgtest
