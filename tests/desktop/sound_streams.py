"""What a sound server of scripts/sound-server is playing, read with pactl.

Kept apart from desktop.py, since bench/morsegen-alive reads it too.
"""

import os
import subprocess


def server_environment(folder):
    """The variables that point a PulseAudio client (pactl, SDL, our own
    client) at the server started in that folder, PipeWire's PulseAudio
    service too."""
    return {"PULSE_SERVER": f"unix:{folder}/native", "SDL_AUDIODRIVER": "pulseaudio"}


def streams_of(pid, folder):
    """The numbers of the playback streams (sink inputs) that the process
    has open on that server."""
    out = subprocess.run(["pactl", "list", "sink-inputs"], check=True, capture_output=True, text=True,
                         env=dict(os.environ, LC_ALL="C", **server_environment(folder))).stdout
    streams = []
    number = None
    for line in out.splitlines():
        line = line.strip()
        if line.startswith("Sink Input #"):
            number = int(line.split("#")[1])
        elif line == f'application.process.id = "{pid}"' and number is not None:
            streams.append(number)
    return streams
