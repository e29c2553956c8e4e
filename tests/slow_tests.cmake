# The slowest test cases of the test programs, started first when ctest runs
# side by side (-j), so that none of them starts last and keeps the run going
# alone. Read by ctest after it has listed each program's cases (tests added
# with add_test give their COST where they are added); a name a tree does not
# hold is passed over. The figure is a cost in seconds, only its order counts;
# ctest uses its own measured times instead once a tree has run its tests
# (Testing/Temporary/CTestCostData.txt).
# (A parameterised case is named with its "  # GetParam() = ..." tail.)
set(tm_slow_tests
  Soak.StageAfterStageMemoryStaysFlat 90
  Road.NewGameFromHeroChoiceThroughLocationOneToLocationTwo 30
  HostileSave.ASecondCopyOnTheSameFolderIsRefusedAndTheFirstsSavesAllLand 28
  HostileSave.AnEndSignalDuringASlowWriteFinishesTheWriteThenEnds 28
  Restart.EachStartShowsWhatTheSaveHolds 27
  HostileLangTest.StartUpRefusesTheFileAndComesToTheTitleInEnglish 27
  "Rows/HostileSave.StartsToTheTitleWithNothingGoodLostAndKeepsTheDamagedFileOnce/20_fourteen_damaged_saves_in_turn  # GetParam() = 20_fourteen_damaged_saves_in_turn" 24
  "Rows/HostileSave.StartsToTheTitleWithNothingGoodLostAndKeepsTheDamagedFileOnce/3_100000_stacks_of_one_book  # GetParam() = 3_100000_stacks_of_one_book" 23
  StoreTest.HostileFilesAreRefusedOrReadQuicklyWithTheBackupKept 23
  StoreTest.HostileFileWithoutABackupGivesAnEmptyStoreAndIsKeptOnce 22
  StoreTest.ManyKeysKeepTheirFileOrderAndAreFoundByKey 22
  Screen.TheBusiestBattleFrameDrawsInSoftwareWithinItsBudget 22
  Shop_draw_odds.HeroesMadeByTheShopFollowTheCoinGradeOdds 18
  "Rows/HostileSave.StartsToTheTitleWithNothingGoodLostAndKeepsTheDamagedFileOnce/9_one_bad_value_started_five_times  # GetParam() = 9_one_bad_value_started_five_times" 15
  MissingFont.NoLineWhenTheFontHasEveryCharacter 15
  "Rows/HostileSave.StartsToTheTitleWithNothingGoodLostAndKeepsTheDamagedFileOnce/7_file_size_limit  # GetParam() = 7_file_size_limit" 14
)
while(tm_slow_tests)
  list(POP_FRONT tm_slow_tests name cost)
  set_tests_properties("${name}" PROPERTIES COST ${cost})
endwhile()
