// The library's errors with their texts. Missing data is never one of them.
#pragma once

#include <stdexcept>
#include <string>

namespace metadata {

// Derives straight from runtime_error, as do EInvalidJPEGHeader and EInvalidXMPPacket, so a
// handler for EReaderWriterExifException does not catch these three.
class EReadError : public std::runtime_error {
public:
    EReadError() : runtime_error("Stream read error") {}
};

class EInvalidJPEGHeader : public std::runtime_error {
public:
    EInvalidJPEGHeader() : runtime_error("JPEG header is not valid") {}
};

// Common base of the errors about segment size, TIFF data, a missing Exif header and patching; one
// handler for it catches them all.
class EReaderWriterExifException : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

class ESegmentTooLarge : public EReaderWriterExifException {
public:
    ESegmentTooLarge() : EReaderWriterExifException("Data is too large for a JPEG segment") {}
};

// The default text serves for general damage. The derived errors pass a text of their own and are
// still caught as malformed TIFF data.
class EInvalidTiffData : public EReaderWriterExifException {
public:
    explicit EInvalidTiffData(const std::string& text = "Malformed TIFF data")
        : EReaderWriterExifException(text)
    {
    }
};

class ENotOnlyASCIIError : public EInvalidTiffData {
public:
    ENotOnlyASCIIError() : EInvalidTiffData("Tag may contain only ASCII string data") {}
};

class ETagAlreadyExists : public EInvalidTiffData {
public:
    // The ID appears in decimal, so tag 0x0131 is reported as 305.
    explicit ETagAlreadyExists(int id)
        : EInvalidTiffData("Tag with ID of \"" + std::to_string(id) + "\" already exists in section")
    {
    }
};

class EInvalidMakerNoteFormat : public EInvalidTiffData {
public:
    EInvalidMakerNoteFormat() : EInvalidTiffData("Invalid MakerNote format") {}
};

// Thrown when a block does not begin with the Exif header, before any TIFF data is read, and
// therefore not an EInvalidTiffData.
class EInvalidExifData : public EReaderWriterExifException {
public:
    EInvalidExifData() : EReaderWriterExifException("No Exif header found") {}
};

class EExifDataPatcherError : public EReaderWriterExifException {
public:
    using EReaderWriterExifException::EReaderWriterExifException;
};

class EIllegalEditOfExifData : public EExifDataPatcherError {
public:
    EIllegalEditOfExifData()
        : EExifDataPatcherError(
              "Illegal attempt to edit the Exif data in such a way that it would change the file structure")
    {
    }
};

class EInvalidXMPPacket : public std::runtime_error {
public:
    EInvalidXMPPacket() : runtime_error("XMP packet is not valid") {}
};

// The only logic_error here: a handler for runtime_error misses it, one for std::exception does
// not.
class EInvalidXMPOperation : public std::logic_error {
public:
    using logic_error::logic_error;
};

} // namespace metadata
