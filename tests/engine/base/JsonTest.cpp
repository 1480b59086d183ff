/*
 * Parses small documents and reads them through chained lookups. A lookup that finds nothing
 * yields an empty value instead of failing, and that value still knows the path that was asked
 * for. Bad text makes the parse fail with a reason.
 */
#include "engine/base/Json.hpp"

#include <gtest/gtest.h>

using engine::JsonValue;

TEST(Json, MissingKeysReadAsEmptyAndKeepTheirPath) {
  auto doc = JsonValue::Parse(R"({"Tiles":[{"Name":"A","n":6,"f":2.5,"b":true}]})");
  ASSERT_TRUE(doc);
  const JsonValue tile = (*doc)["Tiles"][0];
  EXPECT_EQ(tile["Name"].Text(), "A");
  EXPECT_EQ(tile["n"].Text(), "6");
  EXPECT_EQ(tile["f"].Text(), "2.5");
  EXPECT_EQ(tile["b"].Text(), "true");

  const JsonValue missing = (*doc)["Tiles"][3]["Obstacles"][0]["type"];
  EXPECT_TRUE(missing.IsMissing());
  EXPECT_EQ(missing.Text(), "");
  EXPECT_EQ(missing.size(), 0u);
  EXPECT_EQ(missing.Path(), "/Tiles/3/Obstacles/0/type");
  // A slash inside a key is written as ~1, so it cannot be taken for a separator in the path.
  EXPECT_EQ((*doc)["a/b"].Path(), "/a~1b");
}

TEST(Json, ContainersHaveNoTextAndCountChildren) {
  auto doc = JsonValue::Parse(R"({"arr":[1,2,3],"obj":{"x":1,"y":2}})");
  ASSERT_TRUE(doc);
  EXPECT_EQ((*doc)["arr"].size(), 3u);
  EXPECT_EQ((*doc)["arr"].Text(), "");
  EXPECT_EQ((*doc)["obj"].Keys(), (std::vector<std::string>{"x", "y"}));
  // A text key on an array reads as a missing value.
  EXPECT_EQ((*doc)["arr"]["x"].Text(), "");
}

TEST(Json, BadTextIsRefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(JsonValue::Parse("{\"a\": [1, 2", &error));
  EXPECT_NE(error.find("not valid JSON"), std::string::npos);
  EXPECT_FALSE(JsonValue::Parse("", &error));
  // Well-formed JSON, but the number is too large for a double, so it has its own reason.
  EXPECT_FALSE(JsonValue::Parse("[1e999]", &error));
  EXPECT_NE(error.find("out of range"), std::string::npos);
}
