/*
 * Runs a download action end to end through the engine, the libcurl downloader and a local HTTP
 * server that serves a single page. The fixture points the recorder's realDownloader at the curl
 * object, so sources are fetched over the network instead of from canned answers. A port with
 * nothing listening stands for an unreachable host. One action with three sources then yields one
 * saved file and two boxes.
 */
#include "platform/curl/CurlDownloader.h"

#include "../platform/LocalHttpServer.h"
#include "ExecutorFixture.h"

using namespace zarnic;
using namespace zarnic::testing;
using namespace zarnic::QRLHotKeyActions;

namespace {

// The download action end to end: the engine, libcurl and a server on 127.0.0.1.
class ExecutorDownload : public ExecutorTest
{
protected:
    // Only /page.html is served, with status 200, so any other path on this server gets a 404.
    ExecutorDownload() : server({{"/page.html", {200, "<html>ok</html>", ""}}})
    {
        rec.realDownloader = &curl;
    }
    LocalHttpServer server;
    TCurlDownloader curl{2000, 2000, 10000};
};

TEST_F(ExecutorDownload, OkMissingAndUnreachable)
{
    // With the abort switch off, each source in the list is tried even after one fails.
    engine.AbortActionListAfterFirstError = false;
    const std::string closed =
        "http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/gone.bin";
    // The run fails because two of its three sources fail, yet the good one is still saved under
    // its URL's last name.
    EXPECT_FALSE(
        run({{atDownloadURL, server.url("/page.html") + " | " + server.url("/missing.bin") + " | " +
                                 closed + " > " + path("dl")}}));
    EXPECT_EQ(readBytes(path("dl/page.html")), "<html>ok</html>");
    EXPECT_EQ(countEntries(path("dl")), 1u);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Error - Download|This source could not be opened:\r\n\r\n" +
                            server.url("/missing.bin") + " [CODE=404]");
    // An unreachable host is reported in the same form as a server's answer, here with code 503.
    EXPECT_EQ(boxes[1],
              "Error - Download|This source could not be opened:\r\n\r\n" + closed + " [CODE=503]");
}

} // namespace
