// Tour groups, tour projects and view layouts through the exported functions.
#include "Global/GlobalAppData.h"
#include "HostRecorder.h"
#include "TarnClient.h"
#include "TestEnvironment.h"

#include <QSettings>

#include <cstring>
#include <string>

namespace tarn::test {
namespace {

// Drives tour groups, tour projects and view layouts through the exported functions against stored
// data, with no camera involved. Each test starts the library, logs in and waits for the user's
// data before it adds records and reads them back by index or by a first/next walk. Layouts are
// built from the state of the live windows, which the tests set directly in the global window
// records instead of opening streams.
class ToursApi : public AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        // The temporary settings object writes the file when it is destroyed at the end of this
        // statement, so the value is on disk before the library starts.
        QSettings(appDir() + "/config.ini", QSettings::IniFormat).setValue("Local/autoConnectDevice", false);
        ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, TarnClientType_Arden), 0);
        ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
        // The login returns before the user's data is loaded; the tests begin once the message
        // says that reading is done.
        ASSERT_TRUE(waitFor([&] {
            for (const HostMessage& m : host.messages()) {
                if (m.type == TARN_MSG_WINDOW && m.code == TARN_WINDOW_ALL_DATA_READ)
                    return true;
            }
            return false;
        }));
    }
    void TearDown() override
    {
        // The library holds the recorder's address as callback data, so it is stopped while the
        // fixture and its recorder still exist.
        Tarn_Client_UnInit();
        AppDirTest::TearDown();
    }

    // Marks a live window as the live view does when it opens a stream.
    static void play(int window, long device, int channel, int stream)
    {
        // The record belongs to the library and is changed in place. A null record ends this
        // helper, not the test that called it.
        CPlayWndInfo* record = CGlobalAppData::Instance()->GetPlayWndInfo(window);
        ASSERT_NE(record, nullptr);
        record->SetDeviceID(device);
        record->SetChannel(channel);
        record->SetRealType(stream);
        record->SetPlayType(EnumPlayType::Live);
        record->SetStatus(EnumPlayStatus::Playing);
    }

    HostRecorder host;
};

TEST_F(ToursApi, GroupsAndProjectsRoundTripAndARemovedGroupTakesItsProjects)
{
    Tarn_TourGroupInfo group{};
    std::strcpy(group.Name, "Lobby");
    ASSERT_EQ(Tarn_Client_AppendTourGroup(&group), 1);
    // Append writes the new ID back into the caller's struct, and the projects below refer to the
    // group by it.
    ASSERT_GT(group.ID, 0);
    Tarn_TourGroupInfo other{};
    std::strcpy(other.Name, "Yard");
    ASSERT_EQ(Tarn_Client_AppendTourGroup(&other), 1);

    tagTarn_ProjectInfo project{};
    project.GroupID = static_cast<int>(group.ID);
    project.StayTime = 5;
    project.WindowMode = 4;
    // Slot 3 names device 77, which was never added: a project is stored without its device having
    // to exist.
    project.Windows[3] = {1, 77, 2, 1};
    ASSERT_EQ(Tarn_Client_AppendTourProject(&project), 1);
    // The same struct is added twice and becomes two projects; the second append overwrites
    // TourIndex with 2.
    ASSERT_EQ(Tarn_Client_AppendTourProject(&project), 1);
    EXPECT_EQ(project.TourIndex, 2);
    tagTarn_ProjectInfo yard = project;
    yard.GroupID = static_cast<int>(other.ID);
    ASSERT_EQ(Tarn_Client_AppendTourProject(&yard), 1);

    EXPECT_EQ(Tarn_Client_GetTourGroupCount(), 2);
    EXPECT_EQ(Tarn_Client_GetTourProjectsCount(), 3);
    EXPECT_EQ(Tarn_Client_GetTourProjectsCountByGroupID(static_cast<int>(group.ID)), 2);

    tagTarn_ProjectInfo found{};
    ASSERT_EQ(Tarn_Client_GetTourProject(1, &found), 1);
    EXPECT_EQ(found.Windows[3].DeviceID, 77);
    // A null target gives -1, an index that is not stored gives 0.
    EXPECT_EQ(Tarn_Client_GetTourProject(1, nullptr), -1);
    EXPECT_EQ(Tarn_Client_GetTourProject(99, &found), 0);
    found.StayTime = 9;
    ASSERT_EQ(Tarn_Client_EditTourProject(1, &found), 1);
    EXPECT_EQ(Tarn_Client_EditTourProject(99, &found), 0);

    // The first call restarts the walk and each next call moves it on. The loop ends on -2, and
    // asking again after the end still gives -2.
    int walked = 0;
    for (int r = Tarn_Client_GetFirstTourProject(&found); r == 1; r = Tarn_Client_GetNextTourProject(&found))
        ++walked;
    EXPECT_EQ(walked, 3);
    EXPECT_EQ(Tarn_Client_GetNextTourProject(&found), -2);
    EXPECT_EQ(Tarn_Client_GetFirstTourProject(nullptr), -1);

    Tarn_TourGroupInfo copy{};
    EXPECT_EQ(Tarn_Client_GetTourGroup(static_cast<int>(group.ID), &copy), 1);
    EXPECT_STREQ(copy.Name, "Lobby");
    EXPECT_EQ(Tarn_Client_GetTourGroup(12345, &copy), 0);
    std::strcpy(copy.Name, "Hall");
    ASSERT_EQ(Tarn_Client_EditTourGroup(static_cast<int>(group.ID), &copy), 1);
    // The renamed group still comes first, so an edit keeps its place in the walk.
    ASSERT_EQ(Tarn_Client_GetFirstTourGroup(&copy), 1);
    EXPECT_STREQ(copy.Name, "Hall");
    ASSERT_EQ(Tarn_Client_GetNextTourGroup(&copy), 1);
    EXPECT_EQ(Tarn_Client_GetNextTourGroup(&copy), -2);

    ASSERT_EQ(Tarn_Client_RemoveTourGroup(static_cast<int>(group.ID)), 1);
    EXPECT_EQ(Tarn_Client_GetTourGroupCount(), 1);
    // Three projects less the two of the removed group leave the one copied for the other group.
    EXPECT_EQ(Tarn_Client_GetTourProjectsCount(), 1) << "the group's projects went with it";
    ASSERT_EQ(Tarn_Client_GetFirstTourProject(&found), 1);
    EXPECT_EQ(found.GroupID, other.ID);
    // The index comes from the project just read, so the test does not depend on how indexes are
    // numbered after a removal.
    EXPECT_EQ(Tarn_Client_RemoveTourProject(found.TourIndex), 1);
    // A walk over an empty store answers its first call with -2, the same code as the end of a
    // walk.
    EXPECT_EQ(Tarn_Client_GetFirstTourProject(&found), -2);
}

TEST_F(ToursApi, ALayoutSavesTheWindowsThatPlay)
{
    play(2, 31, 1, 1);
    // The block starts at window 0 and has 4 windows, so playing window 2 lands in slot 2 - 0 = 2.
    ASSERT_EQ(Tarn_Client_CreateViewProject("entry", "/layouts/entry", 0, 4), 1);

    tagTarn_ViewProjectInfo layout{};
    ASSERT_EQ(Tarn_Client_GetFirstViewProject(&layout), 1);
    EXPECT_STREQ(layout.Name, "entry");
    EXPECT_STREQ(layout.Path, "/layouts/entry");
    EXPECT_EQ(layout.WindowMode, 4);
    // All slots are checked, including those past the block's 4 windows, which must be marked
    // invalid as well.
    for (int i = 0; i < kTarnLayoutWindowCount; ++i)
        EXPECT_EQ(layout.Windows[i].isValid, i == 2 ? 1 : 0) << "slot " << i;
    EXPECT_EQ(layout.Windows[2].DeviceID, 31);
    EXPECT_EQ(layout.Windows[2].Channel, 1);
    EXPECT_EQ(layout.Windows[2].Stream, 1);
    EXPECT_EQ(Tarn_Client_GetNextViewProject(&layout), -2);

    // A window at the end of a full block is saved in the last slot.
    play(127, 32, 0, 0);
    ASSERT_EQ(Tarn_Client_CreateViewProject("full", "", 64, 64), 1);
    // Layouts are fetched by number: 2 is the second one created, and 3 does not exist yet.
    ASSERT_EQ(Tarn_Client_GetViewProject(2, &layout), 1);
    EXPECT_EQ(layout.Windows[63].DeviceID, 32);
    EXPECT_EQ(Tarn_Client_GetViewProject(3, &layout), 0);
    EXPECT_EQ(Tarn_Client_GetViewProject(2, nullptr), -1);

    EXPECT_EQ(Tarn_Client_RemoveViewProject(1), 1);
    ASSERT_EQ(Tarn_Client_GetFirstViewProject(&layout), 1);
    EXPECT_STREQ(layout.Name, "full");
}

TEST_F(ToursApi, ALayoutThatCannotBeSavedGivesItsCode)
{
    // Window 2 plays, so the refusals for bad arguments or taken names cannot come from an idle
    // block.
    play(2, 31, 1, 1);
    ASSERT_EQ(Tarn_Client_CreateViewProject("taken", "", 0, 4), 1);
    // Names are cut to 63 bytes, so a longer name that only differs after them is taken too.
    const std::string longName(70, 'n');
    // 70 and 71 letters both shrink to the same 63, so the second name collides with the first.
    const std::string longerName = longName + "x";
    ASSERT_EQ(Tarn_Client_CreateViewProject(longName.c_str(), "", 0, 4), 1);
    // The last two rows have valid arguments but nothing to save: one block is empty, the other
    // covers windows 3 to 12 and just misses window 2. The rows starting at 480 and 490 would both
    // run up to window 499 and are refused for their range, as is a count of 65, one more than the
    // full block.
    const struct {
        const char* name;
        const char* path;
        int first;
        int count;
        int result;
    } cases[] = {
        {nullptr, "", 0, 4, -1},
        {"a", nullptr, 0, 4, -1},
        {"a", "", -1, 4, -1},
        {"a", "", 0, -1, -1},
        {"a", "", 0, 65, -1},
        {"a", "", 480, 20, -1},
        {"a", "", 490, 10, -1},
        {"taken", "", 0, 4, TARN_CLIENT_ERROR_VIEW_NAMEHASEXIST},
        {longerName.c_str(), "", 0, 4, TARN_CLIENT_ERROR_VIEW_NAMEHASEXIST},
        {"a", "", 0, 0, TARN_CLIENT_ERROR_NO_WINDOW},
        {"a", "", 3, 10, TARN_CLIENT_ERROR_NO_WINDOW},
    };
    for (const auto& c : cases) {
        // A null name is replaced in the failure text, since streaming a null char pointer is
        // undefined.
        EXPECT_EQ(Tarn_Client_CreateViewProject(c.name, c.path, c.first, c.count), c.result)
            << (c.name ? c.name : "null") << " " << c.first << "+" << c.count;
    }
    tagTarn_ViewProjectInfo layout{};
    ASSERT_EQ(Tarn_Client_GetFirstViewProject(&layout), 1);
    ASSERT_EQ(Tarn_Client_GetNextViewProject(&layout), 1);
    // The second stored layout has the cut name, which fills its field up to the terminator.
    EXPECT_EQ(std::strlen(layout.Name), sizeof(layout.Name) - 1);
    EXPECT_EQ(Tarn_Client_GetNextViewProject(&layout), -2) << "no refused layout was stored";
}

} // namespace
} // namespace tarn::test
