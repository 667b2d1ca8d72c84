import QtQuick
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// A one-line text box in the program's look; a secret one shows "•" for every character.
Controls.TextField {
    id: box

    property bool secret: false

    echoMode: secret ? TextInput.Password : TextInput.Normal
    passwordCharacter: "•"
    color: Look.brushes.ItemBrush
    font.pixelSize: Look.fontSizes.ItemSize
    leftPadding: 8
    rightPadding: 8
    topPadding: 6
    bottomPadding: 6
    background: Rectangle {
        radius: Look.radii.RowRadius
        color: Look.brushes.HoverBrush
        border.width: 1
        border.color: box.activeFocus ? Look.brushes.ItemBrush : Look.brushes.SeparatorBrush
    }
}
