import QtQuick

// Text in the program's look; `kind` picks the "title", "caption" or "shortcut" variant.
Text {
    textFormat: Text.PlainText
    property string kind: ""

    color: kind === "title" ? Look.brushes.TitleBrush
         : kind === "caption" ? Look.brushes.CaptionBrush
         : kind === "shortcut" ? Look.brushes.ShortcutBrush
         : Look.brushes.ItemBrush
    font.pixelSize: kind === "title" ? 18 : kind === "caption" ? Look.fontSizes.CaptionSize : Look.fontSizes.ItemSize
    font.weight: kind === "title" ? 600 : Font.Normal
}
