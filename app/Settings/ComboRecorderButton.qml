import QtQuick
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// A key-combination recorder: its button shows the combination or the prompt while it listens,
// and hands every key pressed on it to the window's recorder of its role; the message line below
// tells a conflict, a refusal or a key that cannot be used.
Column {
    id: recorder

    property string role
    property Item view
    readonly property var current: view.recorders[role] === undefined ? ({ text: "", message: "", listening: false, help: "" })
                                                                    : view.recorders[role]

    spacing: 4

    Button {
        objectName: "ComboRecorder"
        property string tag: recorder.role
        anchors.right: parent.right
        width: Math.max(150, implicitWidth)
        text: recorder.current.text
        focusPolicy: Qt.StrongFocus
        Controls.ToolTip.text: recorder.current.help
        Controls.ToolTip.visible: hovered && !recorder.current.listening
        Controls.ToolTip.delay: 600

        onClicked: {
            forceActiveFocus();
            recorder.view.controller.recorderClicked(recorder.role);
        }
        onActiveFocusChanged: if (!activeFocus) recorder.view.controller.recorderFocusLost(recorder.role)
        Keys.priority: Keys.BeforeItem
        Keys.onPressed: event => { event.accepted = recorder.view.controller.recorderKeyDown(recorder.role, event.key, event.modifiers); }
        Keys.onReleased: event => { event.accepted = recorder.view.controller.recorderKeyUp(recorder.role, event.key, event.modifiers); }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "RecorderMessage"
        anchors.right: parent.right
        width: Math.min(320, implicitWidth)
        visible: recorder.current.message !== ""
        text: recorder.current.message
        font.pixelSize: 11
        color: recorder.view.brush("DangerBrush")
        wrapMode: Text.Wrap
    }
}
