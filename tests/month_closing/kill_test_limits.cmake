# Included by ctest after the month closing's discovered tests.
foreach(test IN ITEMS
        KilledStructure.ClosingAndFirstLoadKilledWithTheEmbeddedEngineLeaveDatabasesThatWork
        KilledStructure.RebuildAndPutBackKilledWithTheEmbeddedEngineLeaveDatabasesThatWork
        KilledStructure.CopyKilledWithTheEmbeddedEngineLeavesDatabasesThatWork
        KilledStructure.ClosingAndFirstLoadKilledBehindAServerLeaveDatabasesThatWork
        KilledStructure.RebuildAndPutBackBehindAServerWithTheProgramKilledLeaveDatabasesThatWork
        KilledStructure.RebuildAndPutBackWithTheServerKilledLeaveDatabasesThatWork)
  set_tests_properties(${test} PROPERTIES TIMEOUT 1200)
endforeach()
