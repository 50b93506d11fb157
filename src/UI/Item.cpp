/*
 * Lists an item's fields for the visitor and builds its description on demand. Description picks
 * the English or Russian text at each call and puts the fillers in by position, so a filler
 * appended later changes the next result without any other update.
 */
#include "UI/Item.h"

#include "Core/Localization.h"
#include "Platform/SceneData/FieldVisitor.h"

void Item::Visit(mg::FieldVisitor& v) {
    v.State("_identificator", _identificator);
    v("_name", _name);
    v("descriptionFillers", descriptionFillers);
    v("_icon", _icon);
    v("_itemObject", _itemObject);
    v("_itemType", _itemType);
    v.State("_go", _go);
    v("_descriptionEn", _descriptionEn);
    v("_descriptionRu", _descriptionRu);
}

void Item::Init(const std::string& identificator, mg::GameObject* go) {
    if (go) _go.Reset(go);
    _identificator = identificator;
}

std::string Item::Description() const {
    const std::string& format = Localization::IsEnglish() ? _descriptionEn : _descriptionRu;
    if (descriptionFillers.empty()) return format;
    // Composite formatting: {n} takes filler n, {{ and }} are literal braces; an index with
    // no filler stays as written rather than throwing the description away.
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Doubled braces are tested before placeholders: "{{0}}" comes out as "{0}" and filler 0
        // is not used.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (c == '{') {
            std::size_t close = format.find('}', i);
            std::string digits = close == std::string::npos ? "" : format.substr(i + 1, close - i - 1);
            bool numeric = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
            // With one filler reading "7", "Code {0}-{1}" becomes "Code 7-{1}": index 1 is not
            // below the size 1, so just the brace is copied and the loop goes on with the
            // characters after it.
            if (numeric && std::stoul(digits) < descriptionFillers.size()) {
                out += descriptionFillers[std::stoul(digits)].ToString();
                // The loop's own ++i then steps past the closing brace.
                i = close;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

void Item::AddDescriptionFiller(const LocalizatedText& textToAdd) {
    descriptionFillers.push_back(textToAdd);
}
