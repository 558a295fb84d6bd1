#include "kartovia/util/localisation.h"

#include <atomic>

namespace kv {
namespace {
std::atomic<LocalisationServices*> gServices{nullptr};
}

LocalisationServices* setLocalisationServices(LocalisationServices* services) {
    return gServices.exchange(services);
}

LocalisationServices* localisationServices() { return gServices.load(); }

std::string GETSPRACHPFAD(std::string_view languageCode) {
    auto* s = gServices.load();
    return s ? s->GETSPRACHPFAD(languageCode) : std::string();
}

std::uint16_t GETSPRACHCODEPAGE(std::string_view languageCode) {
    auto* s = gServices.load();
    return s ? s->GETSPRACHCODEPAGE(languageCode) : 0;
}

std::string currentLanguageCode() {
    auto* s = gServices.load();
    return s ? s->currentLanguage() : std::string();
}

}  // namespace kv
