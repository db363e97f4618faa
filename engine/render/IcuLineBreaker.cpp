// The desktop line breaker: ICU's line break iterator, which implements
// Unicode line breaking and looks Thai words up in its dictionary.
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/LineBreaker.h"

namespace engine {

namespace {

class IcuLineBreaker final : public LineBreaker {
protected:
    void Opportunities(std::u32string_view text, std::string_view language,
                       std::vector<uint8_t>& breaks) override {
        icu::BreakIterator* it = IteratorFor(language);
        // The text in UTF-16 and, for each UTF-16 unit, the codepoint it belongs to.
        m_utf16.remove();
        m_unitToCp.clear();
        for (size_t i = 0; i < text.size(); ++i) {
            const char32_t c =
                text[i] <= 0x10FFFF && (text[i] < 0xD800 || text[i] > 0xDFFF) ? text[i] : 0xFFFD;
            m_utf16.append(static_cast<UChar32>(c));
            m_unitToCp.resize(static_cast<size_t>(m_utf16.length()), i);
        }
        m_unitToCp.push_back(text.size());
        if (!it) {
            // No rules: lines break after spaces only.
            for (size_t i = 1; i < text.size(); ++i) breaks[i] = text[i - 1] == U' ' && text[i] != U' ';
            return;
        }
        it->setText(m_utf16);
        for (int32_t pos = it->next(); pos != icu::BreakIterator::DONE; pos = it->next()) {
            const size_t cp = m_unitToCp[static_cast<size_t>(pos)];
            if (cp < text.size()) breaks[cp] = 1;
        }
    }

private:
    icu::BreakIterator* IteratorFor(std::string_view language) {
        const std::string tag(language);
        auto found = m_iterators.find(tag);
        if (found != m_iterators.end()) return found->second.get();
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale locale = tag.empty() ? icu::Locale::getRoot() : icu::Locale::forLanguageTag(tag, status);
        if (U_FAILURE(status) || locale.isBogus()) {
            status = U_ZERO_ERROR;
            locale = icu::Locale::getRoot();
        }
        std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createLineInstance(locale, status));
        if (U_FAILURE(status)) {
            it.reset();
            if (!m_reported) {
                Log::Error(std::string("ICU has no line breaking rules (") + u_errorName(status) +
                           "): lines break at spaces only");
                m_reported = true;
            }
        }
        return m_iterators.emplace(tag, std::move(it)).first->second.get();
    }

    // The iterators refer to m_utf16 (set as their text), so it outlives them.
    icu::UnicodeString m_utf16;
    std::vector<size_t> m_unitToCp;
    std::map<std::string, std::unique_ptr<icu::BreakIterator>> m_iterators;
    bool m_reported = false;
};

}  // namespace

std::unique_ptr<LineBreaker> CreateLineBreaker() {
    return std::make_unique<IcuLineBreaker>();
}

}  // namespace engine
