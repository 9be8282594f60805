#!/usr/bin/env bash
# scripts/simulate-cluster --slurm on a Slurm of one machine: a controller and
# a node daemon on the loopback, with a configuration of their own in a
# scratch folder, started here and stopped at the end. The merged run must be
# the run played whole. Skipped (77) without Slurm's daemons or root.
#   slurm_test.sh MATCH3 SOURCE_DIR
set -euo pipefail
game=$1 source=$2
if [ "$(id -u)" -ne 0 ] || ! command -v slurmctld >/dev/null || ! command -v slurmd >/dev/null ||
   ! command -v sbatch >/dev/null; then
  echo "skipped: needs root and Slurm's slurmctld, slurmd and sbatch (Debian's slurm-wlm)"
  exit 77
fi
work=$(mktemp -d /tmp/match3-slurm-XXXXXX)
daemons=()
stop() {
  for pid in "${daemons[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${daemons[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap stop EXIT
host=$(hostname -s)
# Ports of this run's own, so that another run at the same time does not meet it.
port=$(( 20000 + $$ % 10000 * 2 ))
mkdir -p "$work/state" "$work/spool"
cat >"$work/slurm.conf" <<CONF
ClusterName=match3test
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$(( port + 1 ))
AuthType=auth/none
CredType=cred/none
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/pgid
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
NodeName=match3node NodeHostname=$host NodeAddr=127.0.0.1 CPUs=2 State=UNKNOWN
PartitionName=match3 Nodes=match3node Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$work/slurm.conf
# In the foreground of their own background jobs, so that they are ours to stop.
slurmctld -D -i &
daemons+=($!)
slurmd -D -N match3node &
daemons+=($!)
for _ in $(seq 50); do
  sinfo -h -o %t 2>/dev/null | grep -q idle && break
  sleep 0.1
done

run="7-8 --games 6 --seed 4"
# shellcheck disable=SC2086
"$game" --simulate $run --json "$work/whole.json" >/dev/null 2>&1
MATCH3=$game "$source/scripts/simulate-cluster" --shares 3 --slurm --out "$work/run" -- $run
python3 - "$work/whole.json" "$work/run/run.json" <<'PY'
import json, sys
def figures(path):
    with open(path) as f:
        j = json.load(f)
    for k in ("jobs", "wallSeconds"):
        j.pop(k)
    for level in j["levels"]:
        level.pop("gamesPerSecondPerCore")
    for game in j["games"]:
        game.pop("cpuSeconds")
    return j
if figures(sys.argv[1]) != figures(sys.argv[2]):
    sys.exit("the shares played by Slurm do not merge into the whole run")
PY
echo "the shares played by Slurm merge into the whole run"
