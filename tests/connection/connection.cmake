tarn_add_test(test_connection DeviceLinkFixture.cpp DeviceLoginTest.cpp DeviceOperationsTest.cpp DeviceTablesTest.cpp
              DeviceTalkTest.cpp CameraAbilitiesTest.cpp
              LIBS tarn_core tarn_devsim)
