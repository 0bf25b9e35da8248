/*
 * Tests the alarm link document through its public calls: loading and saving XML, copying, and
 * walking its sources and policies. Most tests either write a document into the fixture's folder
 * and load it, or build one in memory, then look sources up by device, channel and channel type.
 * Expected return codes are spelled out as numbers, so a changed code fails here. Several tests
 * put a source into the document beforehand, to tell a load that left it alone from one that
 * cleared it.
 */
#include "XmlTestSupport.h"

#include "xml/XMLAlarmLink.h"

#include <memory>
#include <sys/stat.h>

namespace {

using tarn::test::XmlFileTest;

// Device 10 sorts before device 9: sources are ordered by their key text.
constexpr const char* kHandWritten = R"(<?xml version="1.0" encoding="UTF-8"?>
<AlarmLink>
  <AlarmDevice DevID="9" Channel="0" ChannelType="0">
    <VideoLost AlarmRecord="1" TimeBefore="5" TimeAfter="30" Emap="1" Capture="0" Sound="1"/>
  </AlarmDevice>
  <AlarmDevice DevID="10" Channel="2" ChannelType="0">
    <MotionDetecet AlarmRecord="1" TimeBefore="3" TimeAfter="20" Emap="0" Capture="1" Sound="0">
      <Policy DevID="7" Channel="1" window="4" stayTime="15" Prepoint="2" Decoder="0" DecoderChanner="0"/>
      <Policy DevID="8" Channel="3" window="5" stayTime="16" Prepoint="-1" Decoder="11" DecoderChanner="2"/>
    </MotionDetecet>
    <MotionDetecet AlarmRecord="9" TimeBefore="9" TimeAfter="9" Emap="9" Capture="9" Sound="9"/>
    <Unknown/>
  </AlarmDevice>
  <AlarmSet/>
</AlarmLink>
)";

// What saving kHandWritten must give, byte for byte. Device 10 now stands first, Prepoint comes
// before stayTime, and the second MotionDetecet, Unknown and AlarmSet are gone because loading
// does not keep them.
constexpr const char* kSaved = R"(<?xml version="1.0" encoding="UTF-8" ?>
<AlarmLink>
    <AlarmDevice DevID="10" Channel="2" ChannelType="0">
        <MotionDetecet AlarmRecord="1" TimeBefore="3" TimeAfter="20" Emap="0" Capture="1" Sound="0">
            <Policy DevID="7" Channel="1" window="4" Prepoint="2" stayTime="15" Decoder="0" DecoderChanner="0" />
            <Policy DevID="8" Channel="3" window="5" Prepoint="-1" stayTime="16" Decoder="11" DecoderChanner="2" />
        </MotionDetecet>
    </AlarmDevice>
    <AlarmDevice DevID="9" Channel="0" ChannelType="0">
        <VideoLost AlarmRecord="1" TimeBefore="5" TimeAfter="30" Emap="1" Capture="0" Sound="1" />
    </AlarmDevice>
</AlarmLink>
)";

class AlarmLinkTest : public XmlFileTest {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with a fresh document.
    XMLAlarmLink link;
};

TEST_F(AlarmLinkTest, HandWrittenFileLoadsAndSavesWithTheFileNames)
{
    write("in.xml", kHandWritten);
    ASSERT_EQ(link.loadFile(path("in.xml").c_str()), 0);

    XMLAlarmSource* source = link.getSource(10, 2, 0);
    ASSERT_NE(source, nullptr);
    XMLAlarmType* motion = source->getAlarmType(XML_ALARM_MOTION);
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->TimeAfter, 20); // the second MotionDetecet is not read
    XMLAlarmPolicy policy;
    ASSERT_EQ(motion->getPolicy(8, 3, policy), 0);
    EXPECT_EQ(policy.Prepoint, -1);
    EXPECT_EQ(policy.Decoder, 11u);
    EXPECT_TRUE(link.isSourceExist(9, 0, 0));

    ASSERT_EQ(link.saveFile(path("out.xml").c_str()), 0);
    EXPECT_EQ(read("out.xml"), kSaved);

    // Loading the saved form and saving it again must change nothing, so repeated saves do not
    // drift.
    XMLAlarmLink again;
    ASSERT_EQ(again.loadFile(path("out.xml").c_str()), 0);
    ASSERT_EQ(again.saveFile(path("again.xml").c_str()), 0);
    EXPECT_EQ(read("again.xml"), kSaved);

    // A document without secrets keeps the permissions of the file it replaces.
    ASSERT_EQ(::chmod(path("again.xml").c_str(), 0640), 0);
    ASSERT_EQ(again.saveFile(path("again.xml").c_str()), 0);
    EXPECT_EQ(tarn::test::fileMode(path("again.xml")), 0640);
}

TEST_F(AlarmLinkTest, FailedLoadsGiveTheirCodes)
{
    // sourcesLeft counts the sources in the document after the load, whether it succeeded or not.
    struct Case {
        const char* document;
        int result;
        int sourcesLeft;
    };
    // Text that does not parse gives -102 and keeps the old source. A wrong root element gives
    // -201, but the old source is already gone. A missing attribute gives -401 and leaves what was
    // read up to there: none when the first device lacks ChannelType, two when a policy of the
    // second device lacks DecoderChanner, one when the only device's VideoLost lacks TimeAfter.
    const Case cases[] = {
        {"<AlarmLink>", -102, 1},
        {"", -102, 1},
        {"<Other/>", -201, 0},
        {"<AlarmLink/>", 0, 0},
        {R"(<AlarmLink><AlarmDevice DevID="1" Channel="0"/></AlarmLink>)", -401, 0},
        {R"(<AlarmLink><AlarmDevice DevID="1" Channel="0" ChannelType="0"/>
             <AlarmDevice DevID="2" Channel="0" ChannelType="0">
               <VideoLost AlarmRecord="1" TimeBefore="1" TimeAfter="1" Emap="1" Capture="1" Sound="1">
                 <Policy DevID="1" Channel="0" window="0" stayTime="0" Prepoint="0" Decoder="0"/>
             </VideoLost></AlarmDevice></AlarmLink>)",
            -401, 2},
        {R"(<AlarmLink><AlarmDevice DevID="1" Channel="0" ChannelType="0">
               <VideoLost AlarmRecord="1" TimeBefore="1" Emap="1" Capture="1" Sound="1"/>
             </AlarmDevice></AlarmLink>)",
            -401, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        link.clearSources();
        // Source 77 is in none of the documents: it is the one still counted in the -102 rows,
        // while the 1 of the last row is the newly read device 1.
        link.addSource(77, 0, 0);
        write("in.xml", c.document);
        EXPECT_EQ(link.loadFile(path("in.xml").c_str()), c.result);
        int sources = 0;
        // The link itself holds the position of the walk, so getNextSource() goes on from the last
        // getFirstSource().
        for (XMLAlarmSource* s = link.getFirstSource(); s != nullptr; s = link.getNextSource())
            ++sources;
        EXPECT_EQ(sources, c.sourcesLeft);
    }
}

TEST_F(AlarmLinkTest, MissingOrUnusablePathsLeaveTheDocumentAlone)
{
    link.addSource(5, 1, 0);
    const std::string tooLong = tarn::test::pathOfLength(256);
    // A null, empty or overlong path gives -101; a path that is well formed but cannot be opened
    // gives -102, for loading and saving alike.
    EXPECT_EQ(link.loadFile(nullptr), -101);
    EXPECT_EQ(link.loadFile(""), -101);
    EXPECT_EQ(link.loadFile(tooLong.c_str()), -101);
    EXPECT_EQ(link.saveFile(nullptr), -101);
    EXPECT_EQ(link.saveFile(tooLong.c_str()), -101);
    EXPECT_EQ(link.loadFile(path("missing.xml").c_str()), -102);
    EXPECT_EQ(link.saveFile(path("no/such/folder.xml").c_str()), -102);
    // The source added at the start shows that none of the failed calls cleared the document.
    EXPECT_TRUE(link.isSourceExist(5, 1, 0));
}

TEST_F(AlarmLinkTest, HostileDocumentsAreRefusedOrReadSafely)
{
    // Must outlive each refused load below: a refusal comes before the old sources are cleared.
    link.addSource(5, 1, 0);
    // Markup that the recursive parser would take deeper than it can go, or
    // read as another tree than a strict parser does, is refused whole.
    const QByteArray refused[] = {
        tarn::test::deeplyNested("AlarmLink", 100000),
        tarn::test::deeplyNested("AlarmLink", 32),
        "<AlarmLink><?hidden <a><a><a><a> ?></AlarmLink>",
        R"(<!DOCTYPE AlarmLink [<!ENTITY x "<a><a>">]><AlarmLink>&x;</AlarmLink>)",
        "<AlarmLink/><AlarmLink/>",
    };
    for (const QByteArray& text : refused) {
        SCOPED_TRACE(text.left(80).toStdString());
        write("hostile.xml", text);
        EXPECT_EQ(link.loadFile(path("hostile.xml").c_str()), -102);
        EXPECT_TRUE(link.isSourceExist(5, 1, 0));
    }
    // The limit from its accepted side: 31 loads, where 32 was refused above.
    write("deep.xml", tarn::test::deeplyNested("AlarmLink", 31));
    EXPECT_EQ(link.loadFile(path("deep.xml").c_str()), 0);

    // Numbers read as 32-bit values, then cut or sign-extended to the field.
    write("odd.xml", R"(<AlarmLink><AlarmDevice DevID="abc" Channel="70000" ChannelType="-1">
        <AlarmSensor AlarmRecord="1x" TimeBefore=" 7" TimeAfter="" Emap="0" Capture="0" Sound="0">
          <Policy DevID="-1" Channel="0" window="0" stayTime="4294967297" Prepoint="0" Decoder="0" DecoderChanner="0"/>
        </AlarmSensor></AlarmDevice></AlarmLink>)");
    // Malformed numbers do not fail the load. "abc" and "" read as 0, "1x" as 1 and " 7" as 7.
    ASSERT_EQ(link.loadFile(path("odd.xml").c_str()), 0);
    XMLAlarmSource* source = link.getFirstSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->DevID, 0u);
    // 70000 does not fit 16 bits and is kept as 70000 - 65536 = 4464; the lookup below still finds
    // the source when given 70000.
    EXPECT_EQ(source->Channel, static_cast<short>(70000));
    EXPECT_EQ(link.getSource(0, 70000, -1), source);
    XMLAlarmType* sensor = source->getAlarmType(XML_ALARM_SENSOR);
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(sensor->AlarmRecord, 1);
    EXPECT_EQ(sensor->TimeBefore, 7);
    EXPECT_EQ(sensor->TimeAfter, 0);
    XMLAlarmPolicy policy;
    ASSERT_EQ(sensor->firstPolicy(policy), 0);
    // "-1" is sign-extended from 32 to 64 bits, which sets every bit of the unsigned DevID.
    EXPECT_EQ(policy.DevID, UINT64_MAX);
    // 4294967297 is 2^32 + 1, so its low 32 bits leave 1.
    EXPECT_EQ(policy.stayTime, 1);
    EXPECT_EQ(sensor->nextPolicy(policy), -1);
}

TEST_F(AlarmLinkTest, LaterSourceWithTheSameKeyReplacesTheEarlier)
{
    write("in.xml", R"(<AlarmLink>
        <AlarmDevice DevID="3" Channel="1" ChannelType="0">
          <VideoLost AlarmRecord="1" TimeBefore="1" TimeAfter="1" Emap="1" Capture="1" Sound="1"/></AlarmDevice>
        <AlarmDevice DevID="3" Channel="1" ChannelType="0"/></AlarmLink>)");
    ASSERT_EQ(link.loadFile(path("in.xml").c_str()), 0);
    ASSERT_NE(link.getSource(3, 1, 0), nullptr);
    // The second element has no VideoLost, so finding none proves that the sources are replaced
    // and not merged.
    EXPECT_FALSE(link.getSource(3, 1, 0)->isTypeExist(XML_ALARM_VIDEO_LOST));
}

TEST_F(AlarmLinkTest, OwnedObjectsSurviveBeingAddedOrCopiedAgain)
{
    XMLAlarmSource* source = link.addSource(1, 2, 0);
    source->addAlarmType(XML_ALARM_MOTION)->addPolicy(XMLAlarmPolicy{4, 1});
    // The link already owns this pointer. Deleting the entry under the same key before storing the
    // new one would leave source dangling.
    EXPECT_EQ(link.addSource(source), 0);
    ASSERT_EQ(link.getSource(1, 2, 0), source);

    // A source whose fields changed moves to its new key; nothing is freed.
    source->setSourceInfo(1, 3, 0);
    EXPECT_EQ(link.addSource(source), 0);
    EXPECT_EQ(link.getSource(1, 2, 0), nullptr);
    EXPECT_EQ(link.getSource(1, 3, 0), source);

    // Copying onto itself must not empty the target first, since the target is also what is being
    // read. The checks below look for the source and its policy afterwards.
    EXPECT_EQ(link.copy(&link), 0);
    EXPECT_EQ(source->copy(source), 0);
    XMLAlarmType* motion = source->getAlarmType(XML_ALARM_MOTION);
    EXPECT_EQ(motion->copy(motion), 0);
    EXPECT_EQ(link.getSource(1, 3, 0), source);
    EXPECT_TRUE(motion->isPolicyExist(4, 1));
    EXPECT_EQ(link.copy(nullptr), -1);
    EXPECT_EQ(link.addSource(nullptr), -1);
}

TEST_F(AlarmLinkTest, ClonesShareNothingWithTheDocument)
{
    XMLAlarmType* motion = link.addSource(1, 0, 0)->addAlarmType(XML_ALARM_MOTION);
    motion->addPolicy(XMLAlarmPolicy{4, 1});
    std::unique_ptr<XMLAlarmType> kept(motion->clone());
    std::unique_ptr<XMLAlarmLink> copied(link.clone());
    // Emptying the original first means that a clone still pointing into it could not pass the
    // checks below.
    link.clearSources();

    XMLAlarmPolicy policy;
    ASSERT_EQ(kept->firstPolicy(policy), 0);
    EXPECT_EQ(policy.DevID, 4u);
    // Neither time is set in this test: 10 and 60 are what a new alarm type starts with, and the
    // clone carries them over.
    EXPECT_EQ(kept->TimeBefore, 10);
    EXPECT_EQ(kept->TimeAfter, 60);
    ASSERT_NE(copied->getSource(1, 0, 0), nullptr);
    EXPECT_FALSE(copied->getSource(1, 0, 0)->getAlarmType(XML_ALARM_MOTION)->isEmpty());
}

TEST_F(AlarmLinkTest, WalksSurviveRemovalOfTheCurrentElement)
{
    for (int device = 1; device <= 3; ++device)
        link.addSource(device, 0, 0);
    ASSERT_EQ(link.getFirstSource()->DevID, 1u);
    // Both the source just handed out and its successor go, so the walk has to step past two
    // removals and arrive at device 3.
    EXPECT_EQ(link.delSource(1, 0, 0), 0);
    EXPECT_EQ(link.delSource(2, 0, 0), 0); // the one the walk hands out next
    XMLAlarmSource* next = link.getNextSource();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->DevID, 3u);
    EXPECT_EQ(link.getNextSource(), nullptr);
    // Device 2 is already gone, and removing a key that is not there gives -1.
    EXPECT_EQ(link.delSource(2, 0, 0), -1);

    XMLAlarmType kind(XML_ALARM_SENSOR);
    for (int device = 1; device <= 3; ++device)
        kind.addPolicy(XMLAlarmPolicy{static_cast<std::uint64_t>(device), 0});
    XMLAlarmPolicy policy;
    ASSERT_EQ(kind.firstPolicy(policy), 0);
    // Policies follow the same rule: with the current one removed, the walk goes on to device 2
    // without skipping it or starting over.
    EXPECT_EQ(kind.delPolicy(1, 0), 0);
    ASSERT_EQ(kind.nextPolicy(policy), 0);
    EXPECT_EQ(policy.DevID, 2u);
}

TEST_F(AlarmLinkTest, GlobalSettingsStayInMemoryOnly)
{
    XMLAlarmGlobal* global = link.addAlarmGlobal(XML_ALARM_MOTION);
    global->Enable = 1;
    link.addSource(1, 0, 0);
    ASSERT_EQ(link.saveFile(path("out.xml").c_str()), 0);
    // Enable belongs to the global settings, so its absence from the text shows that saving leaves
    // them out.
    EXPECT_EQ(read("out.xml").find("Enable"), std::string::npos);
    // Loading replaces the sources but keeps the global settings, so Enable is still 1 although
    // the file does not hold it.
    ASSERT_EQ(link.loadFile(path("out.xml").c_str()), 0);
    ASSERT_NE(link.getAlarmGlobal(XML_ALARM_MOTION), nullptr);
    EXPECT_EQ(link.getAlarmGlobal(XML_ALARM_MOTION)->Enable, 1);
    EXPECT_EQ(link.DelAlarmGlobal(XML_ALARM_MOTION), 0);
    EXPECT_EQ(link.DelAlarmGlobal(XML_ALARM_MOTION), -1);
}

} // namespace
