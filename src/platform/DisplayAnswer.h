#pragma once

#include <cstdint>

namespace zarnic {

// How an X display answered a connection of the program's own.
enum class TXDisplayAnswer {
    answers,
    nothingListens, // no server takes the connection
    refused,        // a server took it and refused the program (its authorisation)
    silent,         // a server took it and did not answer in time
    noSuchScreen,   // the server answered; the screen the name asks for is not among its own
    badName         // the text is no X display name
};

struct TXDisplayReply
{
    TXDisplayAnswer Answer = TXDisplayAnswer::answers;
    int32_t Screens = 0; // how many screens the server has, for noSuchScreen
};

} // namespace zarnic
