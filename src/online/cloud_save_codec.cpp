/*
 * Turns a progress record into Base64 text and back, by way of the save package's record bytes.
 */
#include "online/cloud_save_codec.h"

#include "platform/services/base64.h"
#include "platform/services/save_package.h"

namespace portolan {

std::string CloudSaveCodec::Encode(const SavedPlayerProperties& record) {
    return Base64::Encode(SavePackage::EncodeRecord(record, true));
}

bool CloudSaveCodec::Decode(const std::string& text, SavedPlayerProperties& record, std::string& error) {
    std::vector<std::uint8_t> bytes;
    // Empty text is refused before the decoder sees it, so the result does not depend on how
    // Base64 treats an empty string.
    if (text.empty() || !Base64::Decode(text, bytes)) {
        error = "the cloud copy is not Base64 text";
        return false;
    }
    SavedPlayerProperties loaded;
    save_io::ReadIssues issues;
    if (!SavePackage::DecodeRecord(bytes, true, loaded, error)) return false;
    if (!issues.Empty()) {
        error = "the cloud copy has unusable values: " + issues.Lines().front();
        return false;
    }
    // Nothing earlier writes to the caller's record.
    record = std::move(loaded);
    return true;
}

} // namespace portolan
