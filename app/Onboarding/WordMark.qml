import QtQuick

// The word mark: the name in two colours.
Text {
    property int size: 18

    textFormat: Text.StyledText
    font.pixelSize: size
    font.weight: 600
    text: "<font color=\"" + Kit.brush("TitleBrush") + "\">Pelko</font><font color=\"" + Kit.brush("VersionBrush") + "\">vox</font>"
}
