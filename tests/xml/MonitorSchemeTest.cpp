#include "XmlTestSupport.h"

#include "xml/XMLMonitorScheme.h"

#include <memory>

namespace {

using tarn::test::XmlFileTest;

constexpr const char* kHandWritten = R"(<?xml version="1.0" encoding="UTF-8"?>
<MonitorScheme>
  <Tasks idCreator="7">
    <Task id="3" name="lobby" windows="4">
      <Window wndNO="1">
        <Channel id="5" no="0" subStream="1" timeSpan="10" presetPos="-1"/>
        <Channel id="5" no="1" subStream="0" timeSpan="20" presetPos="2"/>
      </Window>
      <Window wndNO="0"><Channel id="9" no="9" subStream="9" timeSpan="9" presetPos="9"/></Window>
      <Window wndNO="5"><Channel id="9" no="9" subStream="9" timeSpan="9" presetPos="9"/></Window>
    </Task>
    <Task id="4" name="wall" windows="70">
      <Window wndNO="1"><Channel id="9" no="9" subStream="9" timeSpan="9" presetPos="9"/></Window>
    </Task>
  </Tasks>
  <Projects>
    <Project name="day">
      <ITask id="3" beginTime="28800" endTime="64800"/>
      <ITask id="4" beginTime="-1" endTime="2147483647"/>
    </Project>
  </Projects>
</MonitorScheme>
)";

constexpr const char* kSaved = R"(<?xml version="1.0" encoding="UTF-8" ?>
<MonitorScheme>
    <Tasks idCreator="7">
        <Task id="3" name="lobby" windows="4">
            <Window wndNO="1">
                <Channel id="5" no="0" subStream="1" timeSpan="10" presetPos="-1" />
                <Channel id="5" no="1" subStream="0" timeSpan="20" presetPos="2" />
            </Window>
            <Window wndNO="2" />
            <Window wndNO="3" />
            <Window wndNO="4" />
        </Task>
        <Task id="4" name="wall" windows="70" />
    </Tasks>
    <Projects>
        <Project name="day">
            <ITask id="3" beginTime="28800" endTime="64800" />
            <ITask id="4" beginTime="18446744073709551615" endTime="2147483647" />
        </Project>
    </Projects>
</MonitorScheme>
)";

class MonitorSchemeTest : public XmlFileTest {
protected:
    XMLMonitorScheme scheme;
};

TEST_F(MonitorSchemeTest, HandWrittenFileLoadsAndSavesWithTheFileNames)
{
    write("scheme.xml", kHandWritten);
    ASSERT_EQ(scheme.loadFile(path("scheme.xml").c_str()), 0);

    XMLTask* lobby = scheme.getTask("lobby");
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->getWindow(0), nullptr);
    EXPECT_EQ(lobby->getWindow(0)->firstChannel()->presetPos, -1);
    EXPECT_EQ(lobby->getWindow(3)->firstChannel(), nullptr); // wndNO 0 and 5 were skipped
    XMLTask* wall = scheme.getTask(4);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->windows, 70); // kept as stored, no windows created
    EXPECT_EQ(wall->getWindow(0), nullptr);
    EXPECT_EQ(scheme.getProject("day")->getTaskItem(4, -1)->endTime, 2147483647);

    ASSERT_EQ(scheme.saveFile(), 0);
    EXPECT_EQ(read("scheme.xml"), kSaved);

    // New tasks continue from the file's idCreator.
    ASSERT_NE(scheme.addTask("new", 1), nullptr);
    EXPECT_EQ(scheme.getTask("new")->id, 8);
}

TEST_F(MonitorSchemeTest, FailuresGiveTheirCodesAndErrorTexts)
{
    struct Case {
        const char* document;
        int result;
        const char* error;
        bool taskLeft;
    };
    const Case cases[] = {
        {"<MonitorScheme>", -102, "Load File Failed", false},
        {"<Other/>", -201, "Not Found Root Node", false},
        {"<MonitorScheme><Tasks/></MonitorScheme>", -202, "Not Found Attribute=[idCreator]", false},
        {R"(<MonitorScheme><Tasks idCreator="1"><Task id="1" name="a" windows="1"/><Task id="2" name="b"/>
             </Tasks></MonitorScheme>)",
            -202, "Not Found Attribute=[windows]", true},
        {R"(<MonitorScheme><Tasks idCreator="1"><Task id="1" name="a" windows="1"><Window wndNO="1">
             <Channel id="1" no="1" subStream="1" timeSpan="1"/></Window></Task></Tasks></MonitorScheme>)",
            -202, "Not Found Attribute=[presetPos]", true},
        {R"(<MonitorScheme><Projects><Project/></Projects></MonitorScheme>)", -202,
            "Not Found Attribute=[name]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        scheme.addTask("before", 1);
        write("scheme.xml", c.document);
        EXPECT_EQ(scheme.loadFile(path("scheme.xml").c_str()), c.result);
        EXPECT_STREQ(scheme.errorText(), c.error);
        EXPECT_EQ(scheme.getTask("before"), nullptr); // a load starts from an empty document
        EXPECT_EQ(scheme.getTask("a") != nullptr, c.taskLeft);
    }
}

TEST_F(MonitorSchemeTest, PathsAreCheckedAndSaveNeedsALoad)
{
    EXPECT_EQ(scheme.saveFile(), -101);
    EXPECT_STREQ(scheme.errorText(), "Invalid Param");
    scheme.addTask("kept", 1);
    EXPECT_EQ(scheme.loadFile(nullptr), -101);
    EXPECT_EQ(scheme.loadFile(tarn::test::pathOfLength(256).c_str()), -101);
    EXPECT_NE(scheme.getTask("kept"), nullptr);

    EXPECT_EQ(scheme.loadFile(path("missing.xml").c_str()), -102);
    scheme.addProject("p");
    ASSERT_EQ(scheme.saveFile("ignored"), 0);
    EXPECT_EQ(read("missing.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<MonitorScheme>\n"
        "    <Projects>\n        <Project name=\"p\" />\n    </Projects>\n"
        "</MonitorScheme>\n");
    scheme.clearProjects();
    ASSERT_EQ(scheme.saveFile(), 0);
    EXPECT_TRUE(read("missing.xml").ends_with("<MonitorScheme />\n"));
}

TEST_F(MonitorSchemeTest, WindowCountsOutOfRangeNeverReachPastTheSlots)
{
    XMLTask task(1, "t", 200);
    EXPECT_EQ(task.createWindows(65), -1);
    EXPECT_EQ(task.changeWindows(65), -1);
    EXPECT_EQ(task.windows, 200);
    EXPECT_EQ(task.getWindow(64), nullptr);
    EXPECT_EQ(task.getWindow(-1), nullptr);
    std::unique_ptr<XMLTask> copied(task.clone()); // visits slots 0 to 63 only
    EXPECT_EQ(copied->windows, 200);

    XMLTask negative(2, "n", -5);
    EXPECT_EQ(negative.createWindows(-5), 0);
    EXPECT_EQ(negative.getWindow(0), nullptr);
    EXPECT_EQ(negative.changeWindows(3), 0);
    ASSERT_NE(negative.getWindow(2), nullptr);
    EXPECT_EQ(negative.changeWindows(-1), 0);
    EXPECT_EQ(negative.getWindow(0), nullptr);

    XMLMonitorScheme other;
    other.addTask(new XMLTask(0, "big", 64));
    other.getTask("big")->createWindows(64);
    other.getTask("big")->windows = 1000;
    write("scheme.xml", "<MonitorScheme/>");
    ASSERT_EQ(other.loadFile(path("scheme.xml").c_str()), 0);
}

TEST_F(MonitorSchemeTest, OwnedObjectsSurviveBeingAddedOrCopiedAgain)
{
    XMLTask* task = scheme.addTask("t", 2);
    task->createWindows(2);
    XMLWindow* window = task->getWindow(1);
    window->addChannel(1, 2, 0, 5, -1);
    EXPECT_EQ(task->addWindow(window), 0);
    EXPECT_EQ(task->getWindow(1), window);
    window->windowNo = 0; // moves to its new slot, freeing the window there
    EXPECT_EQ(task->addWindow(window), 0);
    EXPECT_EQ(task->getWindow(0), window);
    EXPECT_EQ(task->getWindow(1), nullptr);

    EXPECT_EQ(task->copy(task), 0);
    EXPECT_EQ(task->getWindow(0)->firstChannel()->no, 2);
    EXPECT_EQ(scheme.addTask(task), -1);
    XMLChannel* channel = window->firstChannel();
    EXPECT_EQ(window->addChannel(channel), -1);

    XMLProject* project = scheme.addProject("p");
    project->addTaskItem(task->id, 0, 10);
    EXPECT_EQ(project->copy(project), 0);
    EXPECT_TRUE(project->isTaskItemExist(task->id, 0));
    EXPECT_EQ(scheme.addProject(project), -1);
}

TEST_F(MonitorSchemeTest, TasksAndProjectsKeepTheirIdsAndEntries)
{
    EXPECT_EQ(scheme.addTask("a", 1)->id, 1);
    EXPECT_EQ(scheme.addTask("b", 1)->id, 2);
    auto* third = new XMLTask(99, "c", 1);
    ASSERT_EQ(scheme.addTask(third), 0);
    EXPECT_EQ(third->id, 3);

    XMLProject* day = scheme.addProject("day");
    XMLProject* night = scheme.addProject("night");
    day->addTaskItem(2, 0, 10);
    day->addTaskItem(1, 10, 20);
    night->addTaskItem(2, 20, 30);
    EXPECT_EQ(scheme.delTask("b"), 0);
    EXPECT_EQ(scheme.delTask("b"), -1);
    EXPECT_EQ(scheme.delTask(42), -1);
    EXPECT_FALSE(day->isTaskItemExist(2, 0));
    EXPECT_TRUE(day->isTaskItemExist(1, 10));
    EXPECT_EQ(night->firstTaskItem(), nullptr);
    EXPECT_EQ(scheme.delProject("nobody"), 0);
    EXPECT_EQ(scheme.delProject(nullptr), -1);
}

TEST_F(MonitorSchemeTest, WindowsCycleThroughTheirChannels)
{
    XMLWindow window(0);
    EXPECT_EQ(window.cycleNextChannel(1), nullptr);
    for (int no = 1; no <= 3; ++no)
        window.addChannel(1, no, 0, 5, -1);
    const int expected[] = {1, 2, 3, 1, 2};
    for (int no : expected)
        EXPECT_EQ(window.cycleNextChannel(1)->no, no);
    EXPECT_EQ(window.cycleNextChannel(0)->no, 1);
    EXPECT_EQ(window.cycleNextChannel(1)->no, 2);
    EXPECT_EQ(window.delChannel(1, 2), 0); // the cycle's channel: the next step gives its successor
    EXPECT_EQ(window.cycleNextChannel(1)->no, 3);

    ASSERT_EQ(window.firstChannel()->no, 1);
    EXPECT_EQ(window.delChannel(1, 1), 0);
    EXPECT_EQ(window.nextChannel()->no, 3);
    window.ResetXmlWindow();
    EXPECT_EQ(window.nextChannel(), nullptr);
    EXPECT_EQ(window.cycleNextChannel(1)->no, 3);
}

TEST_F(MonitorSchemeTest, SavedSchemesReadBackTheSame)
{
    XMLTask* task = scheme.addTask("round", 3);
    task->createWindows(3);
    task->getWindow(2)->addChannel(4, 1, 1, 30, 7);
    scheme.addProject("all")->addTaskItem(task->id, -100, 2000000000);
    write("scheme.xml", "<MonitorScheme/>");
    XMLMonitorScheme saved;
    ASSERT_EQ(saved.loadFile(path("scheme.xml").c_str()), 0);
    // Hand the filled document to the loaded one's path through a copy.
    saved.addTask(task->clone());
    saved.addProject(scheme.getProject("all")->clone());
    ASSERT_EQ(saved.saveFile(), 0);

    XMLMonitorScheme loaded;
    ASSERT_EQ(loaded.loadFile(path("scheme.xml").c_str()), 0);
    const XMLChannel* channel = loaded.getTask("round")->getWindow(2)->firstChannel();
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->presetPos, 7);
    EXPECT_EQ(loaded.getProject("all")->getTaskItem(1, -100)->endTime, 2000000000);
}

} // namespace
