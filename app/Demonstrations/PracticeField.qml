import QtQuick
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// A text box to type or dictate into: it takes the Enter key and wraps. `edited` reports every
// change of its text, the lesson's own writes included.
TextArea {
    id: field
    property string accessibleName: ""
    signal edited(string text)

    wrapMode: TextEdit.Wrap
    font.pixelSize: 13
    color: LessonKit.brush("ItemBrush")
    Accessible.name: accessibleName
    background: Rectangle {
        radius: 6
        color: "#1AFFFFFF"
        border.width: 1
        border.color: field.activeFocus ? LessonKit.brush("PanelBorderBrush") : LessonKit.brush("SeparatorBrush")
    }
    onTextChanged: field.edited(field.text)
}
