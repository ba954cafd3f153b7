#pragma once

#include "fileinfo/ByteSource.h"
#include "fileinfo/QRLAudioInfoFLAC.h"
#include "fileinfo/QRLAudioInfoMONKEY.h"
#include "fileinfo/QRLAudioInfoMP3.h"
#include "fileinfo/QRLAudioInfoWAV.h"
#include "fileinfo/QRLAudioInfoWAVPACK.h"
#include "fileinfo/QRLMediaInfoASF.h"
#include "fileinfo/QRLMediaInfoMatroska.h"
#include "fileinfo/QRLMediaInfoOGG.h"
#include "fileinfo/QRLMediaInfoRM.h"
#include "fileinfo/QRLVideoInfo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zarnic::fuzzing {

// One run of a media reader; the first byte chooses it: 0 Ogg, 1 ASF, 2 Matroska, 3 the video
// facade's Matroska reader (blocks counted), 4 AVI, 5 FLV, 6 MPEG, 7 RealMedia, 8 the ID3 tags
// and MPEG audio frames, 9 WAV, 10 FLAC, 11 the APE
// tag with WavPack and Monkey's Audio. The readers of the video facade, WAV and FLAC may
// raise EByteSourceError, as their callers expect; nothing else escapes.

inline void RunFileInfoMediaInput(const uint8_t *Data, size_t Size)
{
    if (Size == 0)
        return;
    std::string bytes(reinterpret_cast<const char *>(Data) + 1, Size - 1);
    const int choice = Data[0] % 12;
    if (choice == 2) {
        TMediaInfoMatroska mkv;
        mkv.ReadSource(std::make_unique<ByteSource>(std::move(bytes)));
        return;
    }
    if (choice == 7) {
        TMediaInfoRM rm;
        rm.ReadSource(std::make_unique<ByteSource>(std::move(bytes)));
        return;
    }
    if (choice == 8) {
        ByteSource source{std::move(bytes)};
        TID3v1Tag v1;
        v1.ReadFromStream(source);
        TID3v2Tag v2;
        v2.ReadFromStream(source);
        v2.GetTitle();
        v2.GetArtist();
        v2.GetGenre();
        v2.GetComment();
        TMpegInfo mpeg;
        mpeg.ReadFromStream(source, v2.Exists ? v2.Size : 0);
        return;
    }
    if (choice == 11) {
        ByteSource source{std::move(bytes)};
        TWavePackTag wv;
        wv.ReadSource(source);
        TMonkeysAudioTag monkey;
        monkey.ReadSource(source);
        return;
    }
    if (choice == 10) {
        ByteSource source{std::move(bytes)};
        TFlacTag flac;
        try {
            flac.ReadFromStream(source);
        } catch (const EByteSourceError &) {
        }
        flac.GetDuration();
        return;
    }
    if (choice == 9) {
        ByteSource source{std::move(bytes)};
        TWAVTag wav;
        try {
            wav.ReadSource(source, "Artist - Title.wav");
        } catch (const EByteSourceError &) {
        }
        return;
    }
    if (choice >= 3) {
        ByteSource source{std::move(bytes)};
        TVideoInfo video;
        video.ReadFramesPerSecondMKV = true;
        try {
            switch (choice) {
            case 3: video.ReadMKV(source); break;
            case 4: video.ReadAVI(source); break;
            case 5: video.ReadFLV(source); break;
            default: video.ReadMPEG(source); break;
            }
        } catch (const EByteSourceError &) {
        }
        return;
    }
    ByteSource source{std::move(bytes)};
    if (choice == 0) {
        TMediaInfoOGG ogg;
        if (ogg.ReadFromStream(source) == 0) {
            ogg.GetDuration();
            ogg.GetFrameRate();
            for (const TVorbisTagFrame &frame : ogg.Frames)
                frame.GetText();
        }
    } else {
        TMediaInfoASF asf;
        asf.ReadSource(source);
    }
}

} // namespace zarnic::fuzzing
