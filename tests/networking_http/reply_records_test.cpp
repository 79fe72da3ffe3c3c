/*
 * Checks how the service's JSON replies turn into records. The ReadReply overloads fill a record
 * passed by reference and leave defaults where a part is missing or of the wrong type, so they
 * report no failure themselves. The two IsReadable functions are stricter and tell a usable reply
 * from one that would merely yield defaults. The first test passes through the client and a fake
 * service; the others feed text in directly.
 */
#include "fake_web_service.h"
#include "networking_http/network_api_interface.h"

#include <gtest/gtest.h>

namespace {

using vesk::networking::NetworkApiInterface;
using namespace vesk::networking;

TEST(Status, OnlyStatus200IsParsed)
{
    fake::WebService service;
    NetworkApiInterface client(service.BaseUrl());
    // A valid version reply, so a missing payload can only come from the status.
    const std::string body = R"({"major":2,"minor":1,"update_time":7})";
    for (const int status : {200, 201, 204, 401, 404, 500}) {
        SCOPED_TRACE(status);
        service.SetHandler([&](const fake::Request&) { return fake::Response::Text(status, body); });
        const auto result = client.GetLatestLog();
        EXPECT_EQ(result.code, status);
        EXPECT_EQ(result.payload != nullptr, status == 200);
        // An HTTP 204 reply carries no body. For the other statuses the raw body is kept even when
        // it is not parsed.
        EXPECT_EQ(result.GetMessageString(), status == 204 ? "" : body);
    }
}

TEST(Status, DisplayMessageIsTheServicesTextWhenItSendsOne)
{
    // The message is picked out only if the whole body is a valid JSON object with a string under
    // "message". Otherwise the body is shown as it came: the trailing comma in {"message":"a",}
    // makes it invalid, so it appears in full.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"message":"Unknown licence"})", "Unknown licence"},
        {R"({"message":5})", R"({"message":5})"},
        {R"({"message":null})", R"({"message":null})"},
        {R"(["message"])", R"(["message"])"},
        {R"({"error":"x"})", R"({"error":"x"})"},
        {"Bad Gateway", "Bad Gateway"},
        {R"({"message":"a",})", R"({"message":"a",})"},
        {"", ""},
    };
    for (const auto& [body, shown] : cases) {
        NetworkApiInterface::RequestResultBase result;
        result.code = 401;
        result.SetMessage(body, false);
        EXPECT_EQ(result.GetDisplayMessage(), shown) << body;
        // Picking out the display text leaves the stored body unchanged.
        EXPECT_EQ(result.GetMessageString(), body);
    }
}

TEST(Readers, ShowInfo)
{
    ShowInfo info;
    ReadReply(
        R"({"show_info":{"customer_name":"Civic","show_name":"Tides","license_id":"L1","license_type":"Quenta"}})",
        info);
    EXPECT_EQ(info.customer_name, "Civic");
    EXPECT_EQ(info.show_name, "Tides");
    EXPECT_EQ(info.license_id, "L1");
    EXPECT_EQ(info.license_type, "Quenta");

    for (const char* body : {"{}", "not json", R"({"show_info":[]})", R"({"show_info":{"show_name":7}})"}) {
        // A new record for each body, so nothing read earlier can hide a field that was not
        // filled.
        ShowInfo empty;
        ReadReply(body, empty);
        EXPECT_TRUE(empty.empty()) << body;
    }
}

TEST(Readers, FileListKeepsWidthsAndToleratesMissingParts)
{
    FileInfoList list;
    ReadReply(R"({"customer_name":"Civic","show_name":"Tides","license_id":"L1","files":[
        {"cloud_id":"c1","file_type":"SONG","original_file_created":1700000000,"file_uploaded":-1,
         "size":8589934592,"checksum":"ab","checksum_type":"md5","link":"http://x/1",
         "recommended_filename":null,"recommended_location":"data","major_version":3,"minor_version":4},
        {"cloud_id":"c2"},
        5]})",
              list);
    // The number 5 still yields an entry, with default fields, so positions in the list match
    // those in the reply.
    ASSERT_EQ(list.files.size(), 3u);
    EXPECT_EQ(list.customer_name, "Civic");
    const FileInfo& first = list.files[0];
    // 8589934592 is 2 to the power 33 and would become 0 in 32 bits.
    EXPECT_EQ(first.size, 8589934592LL);
    EXPECT_EQ(first.file_uploaded, -1);
    // A null is read like a missing string.
    EXPECT_EQ(first.recommended_filename, "");
    EXPECT_EQ(first.recommended_location, "data");
    EXPECT_EQ(first.major_version, 3);
    EXPECT_EQ(list.files[1].cloud_id, "c2");
    EXPECT_EQ(list.files[1].major_version, 0);
    EXPECT_EQ(list.files[2].cloud_id, "");
}

TEST(Readers, ChangelogNumbersKeepTheirLowBits)
{
    ChangelogInfo info;
    ReadReply(R"({"major":300,"minor":-1,"update_time":4294967297})", info);
    // Out-of-range numbers wrap instead of being refused: 300 is 256 + 44 and gives 44, -1 gives
    // 255, and 4294967297 is 2 to the power 32 plus 1 and gives 1.
    EXPECT_EQ(info.major, 44);
    EXPECT_EQ(info.minor, 255);
    EXPECT_EQ(info.update_time, 1);

    ChangelogInfoList logs;
    ReadReply(R"({"result":{"available_logs":[{"major":1,"minor":2,"update_time":3},{"major":2},"x"]}})",
              logs);
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_EQ(logs[0].minor, 2);
    EXPECT_EQ(logs[1].major, 2);
    EXPECT_EQ(logs[2].major, 0);
    // The last body begins with a null character, so as a C string it is empty.
    for (const char* body :
         {"{}", R"({"result":{}})", R"({"result":{"available_logs":{}}})", "\0{\"result\":1}"}) {
        ChangelogInfoList none;
        ReadReply(body, none);
        EXPECT_TRUE(none.empty()) << body;
    }

    // Both major and minor must be numbers in the outermost object; update_time is not required.
    // ReadReply would accept the refused bodies and leave defaults.
    for (const auto& [body, readable] :
         std::initializer_list<std::pair<const char*, bool>>{{R"({"major":4,"minor":0})", true},
                                                             {"", false},
                                                             {"{}", false},
                                                             {"not json", false},
                                                             {R"({"major":4})", false},
                                                             {R"({"major":"4","minor":0})", false},
                                                             {R"([{"major":4,"minor":0}])", false}})
        EXPECT_EQ(IsReadableVersionReply(body), readable) << body;

    // A result without available_logs is readable and means no logs. One bad entry, such as "x" or
    // a major given as text, makes the whole list unreadable.
    for (const auto& [body, readable] : std::initializer_list<std::pair<const char*, bool>>{
             {R"({"result":{"available_logs":[{"major":1,"minor":2,"update_time":3}]}})", true},
             {R"({"result":{"available_logs":[]}})", true},
             {R"({"result":{}})", true},
             {"", false},
             {"{}", false},
             {"<html><body>Service Unavailable</body></html>", false},
             {R"({"result":[]})", false},
             {R"({"result":{"available_logs":{}}})", false},
             {R"({"result":{"available_logs":[{"major":1,"minor":2},"x"]}})", false},
             {R"({"result":{"available_logs":[{"major":"3","minor":0}]}})", false}})
        EXPECT_EQ(IsReadableLogListReply(body), readable) << body;

    ChangelogFullInfo full;
    ReadReply(R"({"result":{"major":3,"minor":1,"update_time":9,"download_link":"http://x/log",
                 "recommendedFilename":"Tides-3.1.logdata","recommended_filename":"other"}})",
              full);
    EXPECT_EQ(full.major, 3);
    EXPECT_EQ(full.download_link, "http://x/log");
    // Both spellings are in the reply; this record takes the camel-case key, while the file list
    // above uses recommended_filename.
    EXPECT_EQ(full.recommendedFilename, "Tides-3.1.logdata");
}

} // namespace
