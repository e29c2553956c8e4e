# The slowest tests, started first when ctest runs side by side (-j), so that
# none of them starts last and keeps the run going alone. Read by ctest in
# every tree; a name a tree does not hold is passed over. The figure is a
# cost in seconds, only its order counts; ctest uses its own measured times
# instead once a tree has run its tests (Testing/Temporary/CTestCostData.txt).
cmake_policy(PUSH)
cmake_policy(SET CMP0064 NEW)
set(tm_slow_tests
  Soak.StageAfterStageMemoryStaysFlat 60
  StoreTest.HostileFilesAreRefusedOrReadQuicklyWithTheBackupKept 50
  StoreTest.HostileFileWithoutABackupGivesAnEmptyStoreAndIsKeptOnce 50
  Road.NewGameFromHeroChoiceThroughLocationOneToLocationTwo 40
  install_deb_package 40
  HostileLangTest.StartUpRefusesTheFileAndComesToTheTitleInEnglish 35
  Rows/HostileSave.StartsToTheTitleWithNothingGoodLostAndKeepsTheDamagedFileOnce/3_400000_stacks_of_one_book 30
  script_road_location_1 30
  StoreTest.ManyKeysKeepTheirFileOrderAndAreFoundByKey 25
  Restart.EachStartShowsWhatTheSaveHolds 25
  fuzz_load_game_short 22
  fuzz_load_game_value_short 22
  fuzz_picture_short 22
  fuzz_xliff_short 22
  Rows/HostileSave.StartsToTheTitleWithNothingGoodLostAndKeepsTheDamagedFileOnce/9_one_bad_value_started_five_times 20
  Screen.TheBusiestBattleFrameDrawsInSoftwareWithinItsBudget 15
  Rows/HostileSave.StartsToTheTitleWithNothingGoodLostAndKeepsTheDamagedFileOnce/7_file_size_limit 15
  Rows/HostileSave.StartsToTheTitleWithNothingGoodLostAndKeepsTheDamagedFileOnce/2_200000_unknown_keys 15
  fuzz_load_game_value_corpus 10
  Soak.PeakResidentMemoryUnderTheCeiling 10
  Screen.VictoryShowsItsOverlayAndItsBackButtonEndsTheBattle 10
  Campaign.PlaysFromAnEmptySaveThroughTheLocations 10
  Shop_draw_odds.HeroesMadeByTheShopFollowTheCoinGradeOdds 10
)
while(tm_slow_tests)
  list(POP_FRONT tm_slow_tests name cost)
  if(TEST "${name}")
    set_tests_properties("${name}" PROPERTIES COST ${cost})
  endif()
endwhile()
cmake_policy(POP)
