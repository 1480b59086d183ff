/*
 * Holds the integer-backed enumerations that the run, the track and the menus share, with a
 * constexpr ToString overload for each. Every overload is a switch whose cases a macro builds from
 * the enumerators, so the text returned is the exact spelling used in code. ParseEnumName works in
 * the other direction by counting up from 0 and comparing names until it meets "?". An enumerator
 * added without its case, or a gap in the numbers, therefore hides itself and every value after it
 * from parsing.
 */
#pragma once
// Enumerations shared across the game. The integers are what cells and level
// data store, so they are fixed: append, never renumber.

enum class GameState : int {
  // Zero, so a value-initialised GameState is the main menu.
  MainMenu = 0,
  MenuStatistics = 1,
  MenuOptions = 2,
  MenuStore = 3,
  MenuCharacterSelect = 4,
  MenuMoreCoins = 5,
  Playing = 6,
  Pause = 7,
  Death = 8,
};

enum class PlayerState : int {
  Dead = 0,
  Running = 1,
  DeathRocket = 2,
  SuperBoost = 3,
};

enum class PlayerDeathReason : int {
  Obstacle = 0,
  QuitToMainMenu = 1,
};

// NorthSouth, EastWest and None name the second and third exits of junctions.
enum class enCellDir : int {
  // The numbers do not follow the compass: North plus 2 is West, not South, so turns cannot be
  // worked out by adding to the value.
  North = 0,
  East = 1,
  West = 2,
  South = 3,
  NorthSouth = 4,
  EastWest = 5,
  None = 6,
};

enum class enCellType : int {
  StartTile = 0,
  Run = 1,
  CrossRoad = 2,
  AreaTransition = 3,
  CoinBurst = 4,
};

// City and Park alternate here, while SegmentSpawnLoc lists both City values before the Park ones.
// City2 is 3 here and 2 there, so convert between the two case by case, not with a cast.
enum class enCellSubTheme : int {
  Default = 0,
  City1 = 1,
  Park1 = 2,
  City2 = 3,
  Park2 = 4,
  Tutorial = 5,
};

// With a single value, ParseEnumName tries Utah at 0 and gives up at 1.
enum class enCellTag : int {
  Utah = 0,
};

// Each From value is its plain counterpart plus 4: City 1 pairs with FromCity 5, and Park2 4 with
// FromPark2 8. Anywhere and Tutorial stand outside that pattern.
enum class SegmentSpawnLoc : int {
  Anywhere = 0,
  City = 1,
  City2 = 2,
  Park = 3,
  Park2 = 4,
  FromCity = 5,
  FromCity2 = 6,
  FromPark = 7,
  FromPark2 = 8,
  Tutorial = 9,
};

// Numbered independently of enCellType: 1 is BALCONY here and Run there.
enum class TrkCellType : int {
  STRAIGHT = 0,
  BALCONY = 1,
  DECLINE = 2,
  OFFICE_START = 3,
  OFFICE_INNER = 4,
  OFFICE_END = 5,
};

enum class CoinDestroyReason : int {
  DEFAULT = 0,
  RECYCLING_TILE = 1,
  PLAYER_PICKUP = 2,
  DELETE_ALL = 3,
};

enum class GoodBadType : int {
  Water = 0,
  Fire = 1,
  // A value in its own right: ToString answers "Random" and does not settle on Water or Fire.
  Random = 2,
};

enum class RewardType : int {
  Resurrection = 0,
  Coins = 1,
  Gems = 2,
};

// The pink ramps repeat the blue ones in the same order, 7 higher: RAMP_BLUE_LONG 12 and
// RAMP_PINK_LONG 19, RAMP_BLUE_SMALL_UP 18 and RAMP_PINK_SMALL_UP 25. Only the long ramps have a
// PLATFORM piece.
enum class TrkObstacleType : int {
  BARRICADE = 0,
  BENCH = 1,
  HYDRANT = 2,
  POND = 3,
  POST_BOX = 4,
  TELEPHONE_LINE = 5,
  TRASH_CAN = 6,
  TREE = 7,
  WOODEN_LOG = 8,
  RAMP = 9,
  HOOP = 10,
  SIGN_DUCK = 11,
  RAMP_BLUE_LONG = 12,
  RAMP_BLUE_LONG_DOWN = 13,
  RAMP_BLUE_LONG_PLATFORM = 14,
  RAMP_BLUE_LONG_UP = 15,
  RAMP_BLUE_SMALL = 16,
  RAMP_BLUE_SMALL_DOWN = 17,
  RAMP_BLUE_SMALL_UP = 18,
  RAMP_PINK_LONG = 19,
  RAMP_PINK_LONG_DOWN = 20,
  RAMP_PINK_LONG_PLATFORM = 21,
  RAMP_PINK_LONG_UP = 22,
  RAMP_PINK_SMALL = 23,
  RAMP_PINK_SMALL_DOWN = 24,
  RAMP_PINK_SMALL_UP = 25,
};

// Names for logs and the run summary. A value outside the enumeration (a
// corrupt int cast in) reads "?" rather than crashing the log line.
#define PEDALOSAUR_ENUM_NAME(E, v) \
  case E::v:                       \
    return #v

// The switch has no default, so a compiler with switch warnings on can point out an enumerator
// that lacks a case. The result is a string literal, which lives as long as the program, so
// callers may keep the pointer.
constexpr const char* ToString(GameState v) {
  switch (v) {
    PEDALOSAUR_ENUM_NAME(GameState, MainMenu);
    PEDALOSAUR_ENUM_NAME(GameState, MenuStatistics);
    PEDALOSAUR_ENUM_NAME(GameState, MenuOptions);
    PEDALOSAUR_ENUM_NAME(GameState, MenuStore);
    PEDALOSAUR_ENUM_NAME(GameState, MenuCharacterSelect);
    PEDALOSAUR_ENUM_NAME(GameState, MenuMoreCoins);
    PEDALOSAUR_ENUM_NAME(GameState, Playing);
    PEDALOSAUR_ENUM_NAME(GameState, Pause);
    PEDALOSAUR_ENUM_NAME(GameState, Death);
  }
  // Outside the switch, so that a cast such as 9 to GameState ends here instead of running off the
  // end of the function.
  return "?";
}

constexpr const char* ToString(PlayerState v) {
  switch (v) {
    PEDALOSAUR_ENUM_NAME(PlayerState, Dead);
    PEDALOSAUR_ENUM_NAME(PlayerState, Running);
    PEDALOSAUR_ENUM_NAME(PlayerState, DeathRocket);
    PEDALOSAUR_ENUM_NAME(PlayerState, SuperBoost);
  }
  return "?";
}

constexpr const char* ToString(PlayerDeathReason v) {
  switch (v) {
    PEDALOSAUR_ENUM_NAME(PlayerDeathReason, Obstacle);
    PEDALOSAUR_ENUM_NAME(PlayerDeathReason, QuitToMainMenu);
  }
  return "?";
}

// None is an ordinary value with the name "None"; only integers outside 0 to 6 give "?".
constexpr const char* ToString(enCellDir v) {
  switch (v) {
    PEDALOSAUR_ENUM_NAME(enCellDir, North);
    PEDALOSAUR_ENUM_NAME(enCellDir, East);
    PEDALOSAUR_ENUM_NAME(enCellDir, West);
    PEDALOSAUR_ENUM_NAME(enCellDir, South);
    PEDALOSAUR_ENUM_NAME(enCellDir, NorthSouth);
    PEDALOSAUR_ENUM_NAME(enCellDir, EastWest);
    PEDALOSAUR_ENUM_NAME(enCellDir, None);
  }
  return "?";
}

constexpr const char* ToString(enCellType v) {
  switch (v) {
    PEDALOSAUR_ENUM_NAME(enCellType, StartTile);
    PEDALOSAUR_ENUM_NAME(enCellType, Run);
    PEDALOSAUR_ENUM_NAME(enCellType, CrossRoad);
    PEDALOSAUR_ENUM_NAME(enCellType, AreaTransition);
    PEDALOSAUR_ENUM_NAME(enCellType, CoinBurst);
  }
  return "?";
}

// "Tutorial" is also a SegmentSpawnLoc name. The type given to ParseEnumName decides which is
// meant: 5 here, 9 there.
constexpr const char* ToString(enCellSubTheme v) {
  switch (v) {
    PEDALOSAUR_ENUM_NAME(enCellSubTheme, Default);
    PEDALOSAUR_ENUM_NAME(enCellSubTheme, City1);
    PEDALOSAUR_ENUM_NAME(enCellSubTheme, Park1);
    PEDALOSAUR_ENUM_NAME(enCellSubTheme, City2);
    PEDALOSAUR_ENUM_NAME(enCellSubTheme, Park2);
    PEDALOSAUR_ENUM_NAME(enCellSubTheme, Tutorial);
  }
  return "?";
}

constexpr const char* ToString(enCellTag v) {
  switch (v) { PEDALOSAUR_ENUM_NAME(enCellTag, Utah); }
  return "?";
}

// Names are compared whole, so "City1" and "Park1", which are sub-themes, do not parse as spawn
// locations; here they are "City" and "Park".
constexpr const char* ToString(SegmentSpawnLoc v) {
  switch (v) {
    PEDALOSAUR_ENUM_NAME(SegmentSpawnLoc, Anywhere);
    PEDALOSAUR_ENUM_NAME(SegmentSpawnLoc, City);
    PEDALOSAUR_ENUM_NAME(SegmentSpawnLoc, City2);
    PEDALOSAUR_ENUM_NAME(SegmentSpawnLoc, Park);
    PEDALOSAUR_ENUM_NAME(SegmentSpawnLoc, Park2);
    PEDALOSAUR_ENUM_NAME(SegmentSpawnLoc, FromCity);
    PEDALOSAUR_ENUM_NAME(SegmentSpawnLoc, FromCity2);
    PEDALOSAUR_ENUM_NAME(SegmentSpawnLoc, FromPark);
    PEDALOSAUR_ENUM_NAME(SegmentSpawnLoc, FromPark2);
    PEDALOSAUR_ENUM_NAME(SegmentSpawnLoc, Tutorial);
  }
  return "?";
}

// Case and underscores belong to the name: "OFFICE_START" parses, "Office_Start" does not.
constexpr const char* ToString(TrkCellType v) {
  switch (v) {
    PEDALOSAUR_ENUM_NAME(TrkCellType, STRAIGHT);
    PEDALOSAUR_ENUM_NAME(TrkCellType, BALCONY);
    PEDALOSAUR_ENUM_NAME(TrkCellType, DECLINE);
    PEDALOSAUR_ENUM_NAME(TrkCellType, OFFICE_START);
    PEDALOSAUR_ENUM_NAME(TrkCellType, OFFICE_INNER);
    PEDALOSAUR_ENUM_NAME(TrkCellType, OFFICE_END);
  }
  return "?";
}

constexpr const char* ToString(CoinDestroyReason v) {
  switch (v) {
    PEDALOSAUR_ENUM_NAME(CoinDestroyReason, DEFAULT);
    PEDALOSAUR_ENUM_NAME(CoinDestroyReason, RECYCLING_TILE);
    PEDALOSAUR_ENUM_NAME(CoinDestroyReason, PLAYER_PICKUP);
    PEDALOSAUR_ENUM_NAME(CoinDestroyReason, DELETE_ALL);
  }
  return "?";
}

constexpr const char* ToString(GoodBadType v) {
  switch (v) {
    PEDALOSAUR_ENUM_NAME(GoodBadType, Water);
    PEDALOSAUR_ENUM_NAME(GoodBadType, Fire);
    PEDALOSAUR_ENUM_NAME(GoodBadType, Random);
  }
  return "?";
}

constexpr const char* ToString(RewardType v) {
  switch (v) {
    PEDALOSAUR_ENUM_NAME(RewardType, Resurrection);
    PEDALOSAUR_ENUM_NAME(RewardType, Coins);
    PEDALOSAUR_ENUM_NAME(RewardType, Gems);
  }
  return "?";
}

// ParseEnumName calls this once per value from BARRICADE up, so an unknown obstacle name takes 27
// calls: 0 to 25, then 26 for the "?".
constexpr const char* ToString(TrkObstacleType v) {
  switch (v) {
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, BARRICADE);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, BENCH);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, HYDRANT);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, POND);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, POST_BOX);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, TELEPHONE_LINE);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, TRASH_CAN);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, TREE);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, WOODEN_LOG);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, RAMP);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, HOOP);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, SIGN_DUCK);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, RAMP_BLUE_LONG);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, RAMP_BLUE_LONG_DOWN);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, RAMP_BLUE_LONG_PLATFORM);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, RAMP_BLUE_LONG_UP);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, RAMP_BLUE_SMALL);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, RAMP_BLUE_SMALL_DOWN);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, RAMP_BLUE_SMALL_UP);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, RAMP_PINK_LONG);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, RAMP_PINK_LONG_DOWN);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, RAMP_PINK_LONG_PLATFORM);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, RAMP_PINK_LONG_UP);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, RAMP_PINK_SMALL);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, RAMP_PINK_SMALL_DOWN);
    PEDALOSAUR_ENUM_NAME(TrkObstacleType, RAMP_PINK_SMALL_UP);
  }
  return "?";
}

#undef PEDALOSAUR_ENUM_NAME
