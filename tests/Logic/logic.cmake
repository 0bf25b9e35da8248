tarn_add_test(test_logic ProcessBaseTest.cpp LogicMdlTest.cpp LoginRoundsTest.cpp LIBS tarn_core)
tarn_add_test(test_login DeviceLoginTest.cpp LIBS tarn_core tarn_devsim)
tarn_add_test(test_devcontrol DevControlTest.cpp TalkDevices.cpp LIBS tarn_core tarn_devsim)
tarn_add_test(test_talk_pulseaudio TalkPulseAudioTest.cpp LIBS tarn_core tarn_devsim)
